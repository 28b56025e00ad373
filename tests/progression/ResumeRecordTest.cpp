// The resume record: its stored form read back as written, every damaged form refused with its
// reason (never thrown), and at a level's start a record that is damaged or belongs to another
// level or other content dropped with a line, the player's other keys untouched.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LevelTestSupport.h"
#include "progression/LevelResume.h"
#include "progression/PaintPacker.h"
#include "progression/ResumeRecord.h"

namespace levels_test {
namespace {

using progression::ResumeRecord;

// The record the text tests start from. Its values reappear as text in the damage cases below:
// level 7 as "level":7, the first completed region as "ff0000ff", the picked colour {10, 200, 30,
// 255} as "0ac81eff". Changing one here means changing the matching fragment there.
ResumeRecord PaintedRecord() {
  ResumeRecord r;
  r.level = 7;
  r.character = 6;
  r.fingerprint = "00112233aabbccdd";
  r.outlinesTraced = 4;
  r.completedRegions = {{255, 0, 0, 255}, {1, 2, 3, 4}};
  r.picked = true;
  r.colour = {10, 200, 30, 255};
  paint::PaintableMesh::Snapshot s{5, 3, {}};
  // Red is i * 17, so the 15 texels of the 5 x 3 paint all differ and the last, 14 * 17 = 238,
  // still fits a byte.
  for (int i = 0; i < 15; ++i) s.texels.push_back({static_cast<std::uint8_t>(i * 17), 0, 255, 255});
  progression::PackPaint(s, r);
  return r;
}

TEST(ResumeRecordText, ReadsBackAsWrittenWithItsPaint) {
  const ResumeRecord r = PaintedRecord();
  std::string error;
  const std::optional<ResumeRecord> back = progression::DecodeResumeRecord(progression::EncodeResumeRecord(r), error);
  ASSERT_TRUE(back) << error;
  EXPECT_TRUE(back->SameProgress(r));
  // The packed bytes are compared by themselves, so a loss in the text form shows here and not
  // first as a failed inflate below.
  EXPECT_EQ(back->paintData, r.paintData);
  const auto paint = progression::UnpackPaint(*back, error);
  ASSERT_TRUE(paint) << error;
  EXPECT_EQ(paint->width, 5);
  EXPECT_EQ(paint->height, 3);
  EXPECT_EQ(paint->texels[14], (engine::Rgba8{238, 0, 255, 255}));

  // Before a pick there is no current region in the text at all.
  ResumeRecord tracing;
  tracing.outlinesTraced = 2;
  const auto read = progression::DecodeResumeRecord(progression::EncodeResumeRecord(tracing), error);
  ASSERT_TRUE(read) << error;
  EXPECT_FALSE(read->picked);
  EXPECT_TRUE(read->paintData.empty());
}

TEST(ResumeRecordText, DamagedFormsAreRefusedWithTheirReason) {
  const std::string good = progression::EncodeResumeRecord(PaintedRecord());
  // Swaps the first occurrence of a fragment in a copy of the good text. A fragment that is not
  // there fails the test by name and leaves the text whole, since replace at npos would throw
  // std::out_of_range.
  const auto with = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  struct Case {
    std::string text, reason;
  };
  // Each reason is a fragment of the message. A value of the wrong type, a negative count and one
  // beyond 32 bits are all expected to read as "a field is missing". A colour is stored as eight
  // hex digits, so "0ac81e", without its alpha, is refused.
  const std::vector<Case> cases{
      {"", "not JSON"},
      {good.substr(0, good.size() / 2), "not JSON"},
      {"[1, 2]", "not a JSON object"},
      {with("\"version\":1", "\"version\":2"), "version is not 1"},
      {with("\"level\":7", "\"level\":\"7\""), "a field is missing"},
      {with("\"outlines\":4", "\"outlines\":-4"), "a field is missing"},
      {with("\"outlines\":4", "\"outlines\":99999999999999"), "a field is missing"},
      {with("\"ff0000ff\"", "\"ff00zzff\""), "completed region's colour"},
      {with("\"ff0000ff\"", "12"), "completed region's colour"},
      {with("\"colour\":\"0ac81eff\"", "\"colour\":\"0ac81e\""), "current region's colour"},
      {with("\"width\":5", "\"width\":0"), "paint is damaged"},
      {with("\"width\":5", "\"width\":5000"), "paint is damaged"},
      {with("\"paint\":\"", "\"paint\":\"!!!!"), "paint is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Fresh for each case, so a reason left by the one before cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(progression::DecodeResumeRecord(c.text, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(ResumeRecordText, PaintThatDoesNotInflateToItsSizeIsRefused) {
  ResumeRecord r = PaintedRecord();
  std::string error;
  r.paintWidth = 6;  // the data holds 5 x 3
  EXPECT_FALSE(progression::UnpackPaint(r, error));
  EXPECT_NE(error.find("does not inflate to 6 x 3"), std::string::npos) << error;
  // Back to the true 5 x 3, so that the flipped byte is the only thing wrong.
  r = PaintedRecord();
  // XOR with a nonzero mask always changes the byte.
  r.paintData[r.paintData.size() / 2] ^= 0x5A;
  EXPECT_FALSE(progression::UnpackPaint(r, error));
}

// ---- At a level's start.

class ResumeAtStartTest : public LevelTest {};

TEST_F(ResumeAtStartTest, ARecordThatDoesNotFitIsDroppedWithALineAndTheProgressStays) {
  // The fingerprint of the test character the level loads, from a first start.
  StartLevel();
  ASSERT_TRUE(level->currentCharacter);
  // Taken from the loaded character rather than written out, so it follows the test content when
  // that changes.
  const std::string fingerprint = progression::ContentFingerprint(*level->currentCharacter);
  // The three records below are copies of this one, each departing from it in one respect, so a
  // logged line can be tied to its cause. The character is one less than the level, hence level 4
  // goes with character 3.
  ResumeRecord fits;
  fits.level = 1;
  fits.character = 0;
  fits.fingerprint = fingerprint;
  ResumeRecord otherLevel = fits;
  otherLevel.level = 4;
  otherLevel.character = 3;
  ResumeRecord otherContent = fits;
  otherContent.fingerprint = "0000000000000000";
  ResumeRecord tooFar = fits;
  tooFar.outlinesTraced = 3;  // the test character has no outlines

  struct Case {
    std::string name, text, line;
  };
  // Two of the expected lines stop inside an open bracket, which leaves the detail after it free
  // to change.
  const std::vector<Case> cases{
      {"damaged", "{\"version\":1,\"level\":", "the stored record of the level left mid-way is damaged (not JSON"},
      {"another level", progression::EncodeResumeRecord(otherLevel),
       "the stored record is for level 4 (character 3), not level 1"},
      {"other content", progression::EncodeResumeRecord(otherContent), "the content of character 0 changed"},
      {"past the character", progression::EncodeResumeRecord(tooFar),
       "the stored record of level 1 does not fit its character (3 outlines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two keys that are no part of the record. They are set again for each case and must read the
    // same after the start.
    SetInt(PrefKeys::Family(PrefKeys::PenIndex_Status, 3), 1);
    SetFloat(PrefKeys::PenProgress, 0.4f);
    prefs::PlayerPrefs::SetString(PrefKeys::ResumeLevel, c.text);
    // Cleared before the start, or a line from the previous case could pass for this one's.
    engine::Log::ClearCaptured();
    StartLevel();
    EXPECT_TRUE(engine::Log::Contains("resume: " + c.line)) << c.line;
    EXPECT_TRUE(engine::Log::Contains("the level starts from its beginning"));
    ASSERT_TRUE(level->currentCharacter);
    // The watcher sits on the character even when the record was dropped; it then reports that
    // nothing was resumed.
    const auto* watcher = level->currentCharacter->gameObject().GetComponent<progression::LevelResume>();
    ASSERT_NE(watcher, nullptr);
    EXPECT_FALSE(watcher->Resumed());
    EXPECT_EQ(GetInt(PrefKeys::SET_LEVEL_NUM), 1);
    EXPECT_EQ(GetInt(PrefKeys::Family(PrefKeys::PenIndex_Status, 3)), 1);
    EXPECT_FLOAT_EQ(GetFloat(PrefKeys::PenProgress), 0.4f);
    // The level writes its own record afresh.
    Frames(1);
    std::string error;
    const auto now = progression::DecodeResumeRecord(prefs::PlayerPrefs::GetString(PrefKeys::ResumeLevel), error);
    ASSERT_TRUE(now) << error;
    EXPECT_TRUE(now->SameProgress(fits));
  }

  // The counterpart: the unchanged record is taken up without a line, so the refusals above come
  // from what was changed in each copy.
  prefs::PlayerPrefs::SetString(PrefKeys::ResumeLevel, progression::EncodeResumeRecord(fits));
  engine::Log::ClearCaptured();
  StartLevel();
  EXPECT_FALSE(engine::Log::Contains("resume: "));
  EXPECT_TRUE(level->currentCharacter->gameObject().GetComponent<progression::LevelResume>()->Resumed());
}

TEST_F(ResumeAtStartTest, TheNextStepForgetsTheLevelAndTheNextLevelKeepsItsOwn) {
  StartLevel();
  Frames(1);
  // Makes sure there is a record of the first level to forget before moving on.
  ASSERT_TRUE(prefs::PlayerPrefs::HasKey(PrefKeys::ResumeLevel));
  level->LoadNextCharacterFromPenProgressPanel();
  RunThroughReload();
  Frames(1);
  std::string error;
  const auto now = progression::DecodeResumeRecord(prefs::PlayerPrefs::GetString(PrefKeys::ResumeLevel), error);
  ASSERT_TRUE(now) << error;
  EXPECT_EQ(now->level, 2);
  EXPECT_EQ(now->character, 1);
}

// ---- The paint deflated a slice of rows a frame --------------------------------------------

std::shared_ptr<engine::Texture2D> SpeckledTexture(int width, int height) {
  auto texture = std::make_shared<engine::Texture2D>(width, height);
  std::vector<engine::Rgba8>& texels = texture->MutablePixels();
  for (std::size_t i = 0; i < texels.size(); ++i) {
    // Long runs broken now and then, as paint is.
    const auto v = static_cast<std::uint8_t>((i / 37) * 29 + (i % 11 == 0 ? i : 0));
    // For i = 43, v is 1 * 29 = 29; for i = 44, a multiple of 11, it is 29 + 44 = 73 and the texel
    // is {73, 182, 40, 255}. Larger sums wrap to a byte.
    texels[i] = {v, static_cast<std::uint8_t>(255 - v), 40, 255};
  }
  return texture;
}

// Packs the texture to the end and gives back the texels its record inflates to. betweenSlices
// runs after each unfinished step and not after the last, like painting done between two frames.
std::vector<engine::Rgba8> PackedInSlices(const std::shared_ptr<engine::Texture2D>& texture,
                                          const std::function<void()>& betweenSlices = {}) {
  progression::PaintPacker packer;
  EXPECT_TRUE(packer.Start(texture));
  // Starts at 1 because the call to Step that answers true ends the loop uncounted: two false
  // answers and a true one make 3.
  int steps = 1;
  for (; !packer.Step(); ++steps) {
    EXPECT_TRUE(packer.active());
    if (betweenSlices) betweenSlices();
  }
  EXPECT_LE(steps, progression::PaintPacker::kSlices);
  ResumeRecord record;
  packer.Take(record);
  EXPECT_EQ(record.paintWidth, texture->width());
  EXPECT_EQ(record.paintHeight, texture->height());
  std::string error;
  const auto paint = progression::UnpackPaint(record, error);
  EXPECT_TRUE(paint) << error;
  // Empty on failure, so the caller's comparison fails instead of a null being read.
  return paint ? paint->texels : std::vector<engine::Rgba8>{};
}

TEST(ResumePaintPacker, SlicesInflateToTheTexelsExactly) {
  for (const auto& [width, height] : {std::pair{1, 1}, std::pair{7, 5}, std::pair{64, 100}, std::pair{1024, 1024}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    const auto texture = SpeckledTexture(width, height);
    EXPECT_EQ(PackedInSlices(texture), texture->pixels());
    ResumeRecord whole;
    progression::PaintPacker::PackWhole(texture, whole);
    std::string error;
    const auto paint = progression::UnpackPaint(whole, error);
    ASSERT_TRUE(paint) << error;
    EXPECT_EQ(paint->texels, texture->pixels());
  }
}

TEST(ResumePaintPacker, EachSliceIsThePaintOfTheFrameThatDeflatesIt) {
  const auto texture = SpeckledTexture(16, 9);
  std::vector<engine::Rgba8> expected = texture->pixels();
  const engine::Rgba8 painted{1, 2, 3, 4};
  // Painted after the first slice: the first row's change is in the next record, the last row's in this one.
  const std::vector<engine::Rgba8> packed = PackedInSlices(texture, [&] {
    // Repeating the same colour after every unfinished slice changes nothing more. There must be
    // at least two slices, or this would not run and the last texel would keep its old colour.
    texture->MutablePixels().front() = painted;
    texture->MutablePixels().back() = painted;
  });
  expected.back() = painted;
  EXPECT_EQ(packed, expected);
}

TEST(ResumePaintPacker, NoTextureIsNoPaint) {
  progression::PaintPacker packer;
  EXPECT_FALSE(packer.Start(nullptr));
  EXPECT_FALSE(packer.active());
  ResumeRecord record;
  // Old paint that packing no texture has to clear, or the record would keep paint that no longer
  // exists.
  record.paintData = "old";
  progression::PaintPacker::PackWhole(nullptr, record);
  EXPECT_TRUE(record.paintData.empty());
  EXPECT_EQ(record.paintWidth, 0);
}

}  // namespace
}  // namespace levels_test
