// The sound synthesiser: the tool writes every clip the game plays as a well-formed WAV of the
// clip's length that never clips, one-shots fade to silence and loops join without a jump.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/FileBytes.h"
#include "tools/soundgen/SoundClips.h"

// Runs the generator as a separate process into a temporary folder, then reads the files back as
// raw bytes and compares header fields and samples with the clip table the test calls in process.
// Another test scans the scene sources for clip names and requires each to be in that table, so a
// sound named there but never synthesised fails here. The last drives the failure paths both
// directly and through the tool's exit status.
extern char** environ;

namespace {

namespace fs = std::filesystem;

using test_support::ReadFileBytes;

// Lowest byte first, as WAV stores its numbers: 10 00 00 00 in hex reads as 16. Each byte goes
// through unsigned char because a signed char of 0x80 or more would sign-extend and overwrite the
// higher bytes.
std::uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Runs the tool with the given arguments (no shell) and returns its exit status.
int RunTool(const std::vector<std::string>& args) {
  std::vector<std::string> all{TP_SOUNDGEN_TOOL};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of all, so that vector must be complete before this loop
  // and stay untouched until the spawn; growing it could move them.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and yields -1, which no real status equals, so a
  // crash cannot pass for an expected 1 or 2.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SoundClipsTest : public ::testing::Test {
 protected:
  SoundClipsTest() {
    // The process id keeps test programs running side by side out of each other's folders.
    dir_ = fs::temp_directory_path() / ("tp-sounds-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  ~SoundClipsTest() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(SoundClipsTest, TheToolWritesEveryClipAsMono16BitPcmOfItsLengthWithoutClipping) {
  ASSERT_EQ(RunTool({dir_.string()}), 0);
  for (const soundgen::ClipSpec& clip : soundgen::Clips()) {
    SCOPED_TRACE(clip.name);
    const std::string b = ReadFileBytes(dir_ / (clip.name + ".wav"));
    // Stops here on a short file, since the checks below read fixed offsets up to byte 43.
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own tag and size field, eight bytes in all.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1);  // PCM
    EXPECT_EQ(U16(b, 22), 1);  // mono
    EXPECT_EQ(U32(b, 24), static_cast<std::uint32_t>(soundgen::kSampleRate));
    EXPECT_EQ(U32(b, 28), static_cast<std::uint32_t>(soundgen::kSampleRate) * 2);
    EXPECT_EQ(U16(b, 32), 2);
    EXPECT_EQ(U16(b, 34), 16);
    EXPECT_EQ(b.substr(36, 4), "data");
    const auto expected = static_cast<std::uint32_t>(std::lround(clip.seconds * soundgen::kSampleRate));
    ASSERT_EQ(U32(b, 40), expected * 2);
    // Two bytes a sample after a 44-byte header: 1000 samples make 2000 data bytes and a file of
    // 2044.
    ASSERT_EQ(b.size(), 44u + expected * 2);

    std::vector<int> s(expected);
    // The cast to int16 restores the sign, so 0xFFFF reads as -1. Keeping the samples as int
    // leaves room for differences up to 65535.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>(U16(b, 44 + 2 * i));
    int peak = 0;
    int largestStep = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      peak = std::max(peak, std::abs(s[i]));
      // The clip's own steepest step becomes the allowance for the loop seam below, so a seam
      // passes when it is no rougher than the sound already is.
      if (i > 0) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    }
    EXPECT_LT(peak, 32000) << "at the rails";
    EXPECT_GT(peak, 16000) << "too quiet";
    if (clip.loops)
      EXPECT_LE(std::abs(s.back() - s.front()), largestStep) << "the loop jumps at its seam";
    else
      EXPECT_LT(std::abs(s.back()), 300) << "a one-shot ends in silence";
  }
}

TEST_F(SoundClipsTest, EveryClipTheGamePlaysIsSynthesised) {
  std::set<std::string> made;
  for (const auto& clip : soundgen::Clips()) made.insert(clip.name);
  std::set<std::string> played;
  const std::regex assigned(R"(clip\s*=\s*"([^"]+)\")");
  // The capture runs to the first closing brace and may span lines; literal then picks the quoted
  // names out of it.
  const std::regex listed(R"(audioClips\s*=\s*\{([^}]*)\})");
  const std::regex literal(R"("([^"]+)\")");
  for (const auto& entry : fs::directory_iterator(fs::path(TP_SOURCE_DIR) / "scenes")) {
    if (entry.path().extension() != ".cpp") continue;
    const std::string text = ReadFileBytes(entry.path());
    for (std::sregex_iterator m(text.begin(), text.end(), assigned), end; m != end; ++m) played.insert((*m)[1]);
    for (std::sregex_iterator m(text.begin(), text.end(), listed), end; m != end; ++m) {
      // A named copy, because the inner iterator keeps referring to this string while it walks.
      const std::string list = (*m)[1];
      for (std::sregex_iterator n(list.begin(), list.end(), literal); n != end; ++n) played.insert((*n)[1]);
    }
  }
  // The scan itself must see the hub's list and the pen's loops.
  ASSERT_TRUE(played.count("music_loop") && played.count("click_button") && played.count("pen_trace"));
  // One direction only: a clip that is made but not played is no failure.
  for (const std::string& name : played) EXPECT_TRUE(made.count(name)) << name << " is played but never made";
}

TEST_F(SoundClipsTest, BadRequestsFailWithTheirReason) {
  EXPECT_TRUE(soundgen::Synthesise("no_such_clip").empty());

  // A folder that cannot be made: its parent is a file.
  fs::create_directories(dir_);
  // The temporary stream closes at the end of this statement, so the blocking file exists before
  // WriteAll runs.
  std::ofstream(dir_ / "file") << "x";
  std::string error;
  EXPECT_FALSE(soundgen::WriteAll(dir_ / "file" / "sounds", error));
  EXPECT_NE(error.find("file/sounds"), std::string::npos) << error;

  EXPECT_EQ(RunTool({}), 2);  // usage
  EXPECT_EQ(RunTool({(dir_ / "file" / "sounds").string()}), 1);
}

}  // namespace
