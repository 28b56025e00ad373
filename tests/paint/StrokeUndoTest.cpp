// Taking strokes back: after each undo the texels are those from before the stroke, the kept
// counts are those from before it, and a full recount agrees; strokes past the capacity, strokes
// that changed nothing, fills and colour changes in between.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "PaintTestSupport.h"
#include "paint/StrokeJournal.h"

namespace paint {
namespace {

using testing::LMesh;
using testing::PaintFixture;
using testing::RectMesh;

class StrokeUndoTest : public ::testing::Test, public PaintFixture {
 protected:
  ~StrokeUndoTest() override { PaintableMesh::runsFromSpan = 256; }
  const std::vector<engine::Color> counted = {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};

  struct State {
    bool hasTexture;
    std::vector<engine::Rgba8> texels;
    std::vector<int> counts;
  };
  static State Snapshot(const PaintableMesh& region) {
    State s{region.HasTexture(), {}, {}};
    if (s.hasTexture) s.texels = region.texture()->pixels();
    for (int c = 0; c < region.counter().colorCount(); ++c) s.counts.push_back(region.counter().Count(c));
    return s;
  }
  // The region is as `expected` records, and a full recount agrees with the kept counts.
  static void ExpectState(PaintableMesh& region, const State& expected) {
    ASSERT_EQ(region.HasTexture(), expected.hasTexture);
    if (expected.hasTexture) {
      const auto& texels = region.texture()->pixels();
      ASSERT_EQ(texels.size(), expected.texels.size());
      for (std::size_t k = 0; k < texels.size(); ++k) ASSERT_EQ(texels[k], expected.texels[k]) << "texel " << k;
    }
    std::vector<int> kept;
    for (int c = 0; c < region.counter().colorCount(); ++c) kept.push_back(region.counter().Count(c));
    EXPECT_EQ(kept, expected.counts);
    region.counter().RecountAll();
    for (int c = 0; c < region.counter().colorCount(); ++c)
      EXPECT_EQ(region.counter().Count(c), kept[static_cast<std::size_t>(c)]) << "colour " << c;
    EXPECT_TRUE(region.RunsDescribeTexels());
  }

  // A stroke: a drag of overlapping stamps, some blooming (each skipping the previous disc),
  // some through the per-texel blend.
  // Returns the texels changed.
  int Stroke(PaintableMesh& region, std::mt19937& rng) {
    int changed = 0;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto& b = brush();
    b.color = counted[rng() % 2];
    b.opacity = rng() % 4 == 0 ? 0.5f : 1.0f;
    b.SetBlendMode(BlendMode::AlphaBlend, {true, true, true, false});
    engine::Vector3 at{unit(rng), unit(rng), 0.0f};
    for (int k = 0; k < 6; ++k) {
      at = at + engine::Vector3{0.1f * (unit(rng) - 0.5f), 0.1f * (unit(rng) - 0.5f), 0.0f};
      float previous = 0.0f;
      for (int grow = 0; grow < 4; ++grow) {
        b.radius = 0.03f + 0.02f * static_cast<float>(grow);
        changed += b.Stamp(region, region.transform().TransformPoint(at), b.opacity == 1.0f ? previous : 0.0f);
        previous = b.radius;
      }
    }
    return changed;
  }
};

TEST_F(StrokeUndoTest, EachUndoRestoresTexelsAndCountsExactly) {
  // Both ways of painting: from row runs (from spans of 8 texels here) and reading texels.
  for (const int shape : {0, 1, 2, 3}) {
    PaintableMesh::runsFromSpan = shape < 2 ? 8 : 256;
    SCOPED_TRACE("shape " + std::to_string(shape));
    std::mt19937 rng(static_cast<unsigned>(40 + shape));
    auto& region = MakeRegion(shape % 2 == 0 ? RectMesh(1, 1) : LMesh(), 128);
    region.counter().SetColors(counted);
    region.counter().SetTolerance(0.05f);
    // Thirteen strokes that change something (a stroke in the L's notch changes nothing and
    // is not kept).
    std::vector<State> before;
    while (before.size() < 13) {
      before.push_back(Snapshot(region));
      region.BeginStroke();
      if (Stroke(region, rng) == 0) before.pop_back();
    }
    EXPECT_EQ(region.UndoableStrokes(), StrokeJournal::kDefaultCapacity);
    // The newest ten come back one by one; the three oldest are kept.
    for (int s = 12; s >= 3; --s) {
      SCOPED_TRACE("undo of stroke " + std::to_string(s));
      ASSERT_TRUE(region.UndoStroke());
      ExpectState(region, before[static_cast<std::size_t>(s)]);
    }
    EXPECT_FALSE(region.UndoStroke());
    ExpectState(region, before[3]);
    // Painting goes on from there with exact counts, and that stroke can be taken back too.
    region.BeginStroke();
    while (Stroke(region, rng) == 0) {
    }
    ASSERT_TRUE(region.UndoStroke());
    ExpectState(region, before[3]);
  }
}

TEST_F(StrokeUndoTest, TheFirstStrokeComesBackToTheUnpaintedRegion) {
  auto& region = MakeRegion(RectMesh(1, 1), 64);
  region.counter().SetColors(counted);
  const State clean = Snapshot(region);
  ASSERT_FALSE(clean.hasTexture);
  std::mt19937 rng(3);
  region.BeginStroke();
  Stroke(region, rng);
  ASSERT_TRUE(region.HasTexture());
  ASSERT_TRUE(region.UndoStroke());
  ExpectState(region, clean);
}

TEST_F(StrokeUndoTest, StrokesThatChangedNothingAreSkipped) {
  auto& region = MakeRegion(RectMesh(1, 1), 64);
  region.counter().SetColors(counted);
  std::mt19937 rng(5);
  region.BeginStroke();
  Stroke(region, rng);
  const State afterFirst = Snapshot(region);
  region.BeginStroke();
  Stroke(region, rng);
  region.BeginStroke();  // a press that painted nothing
  region.BeginStroke();  // and another
  EXPECT_EQ(region.UndoableStrokes(), 2);
  ASSERT_TRUE(region.UndoStroke());
  ExpectState(region, afterFirst);
  EXPECT_EQ(region.UndoableStrokes(), 1);
}

TEST_F(StrokeUndoTest, AFillIsFinalAndAColourChangeKeepsUndoExact) {
  auto& region = MakeRegion(LMesh(), 96);
  region.counter().SetColors(counted);
  std::mt19937 rng(8);
  region.BeginStroke();
  Stroke(region, rng);
  const State afterFirst = Snapshot(region);
  region.BeginStroke();
  Stroke(region, rng);
  // What is counted changes between the stroke and its undo: the texels still come back, and
  // the counts are those of the new colours.
  region.counter().SetColors({counted[1]});
  ASSERT_TRUE(region.UndoStroke());
  ASSERT_EQ(region.texture()->pixels(), afterFirst.texels);
  const int kept = region.counter().Count(0);
  region.counter().RecountAll();
  EXPECT_EQ(region.counter().Count(0), kept);

  region.BeginStroke();
  Stroke(region, rng);
  ASSERT_TRUE(region.Fill(counted[0]));
  EXPECT_EQ(region.UndoableStrokes(), 0);
  EXPECT_FALSE(region.UndoStroke());
  EXPECT_FALSE(region.HasTexture());
}

// Save and Restore alone: spans saved in any order and overlap bring a row back as it was.
TEST(StrokeJournalTest, SavedSpansRestoreTheRowWhateverTheirOrder) {
  std::mt19937 rng(12);
  constexpr int kWidth = 80;
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<std::uint32_t> row(kWidth);
    for (auto& t : row) t = static_cast<std::uint32_t>(rng() % 3);
    const std::vector<std::uint32_t> original = row;
    StrokeJournal journal;
    journal.Begin({});
    for (int k = 0; k < 6; ++k) {
      const int x0 = static_cast<int>(rng() % kWidth);
      const int x1 = std::min(kWidth, x0 + 1 + static_cast<int>(rng() % 20));
      journal.Save(0, x0, x1, 1, testing::Words(row));
      for (int x = x0; x < x1; ++x) row[static_cast<std::size_t>(x)] = static_cast<std::uint32_t>(7 + rng() % 2);
    }
    journal.NoteChanged();
    StrokeJournal::Stroke stroke;
    ASSERT_TRUE(journal.TakeLast(stroke));
    ASSERT_EQ(stroke.rows.size(), 1u);
    StrokeJournal::Restore(stroke.rows[0], testing::Words(row));
    ASSERT_EQ(row, original) << "trial " << trial;
  }
}

}  // namespace
}  // namespace paint
