/*
 * Checks how the host's memory and clock speed are read from Linux's proc and sys files, using a
 * temporary directory as the root in place of the real one. Tests write the files they need and
 * point a HostProbe at that root. A figure that cannot be used must give the same answer as a file
 * that is not there, so bad input never reaches the profile.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "android/HostProbe.h"

namespace android {
namespace {

namespace fs = std::filesystem;

// A throwaway root with optional proc/meminfo, proc/cpuinfo and cpu0's cpuinfo_max_freq.
class HostProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tp-hostprobe-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a writable buffer, and `pattern`
    // holds the real directory name afterwards. The assertion stops the setup before `root` is set
    // from a failed call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override { fs::remove_all(root); }

  // Opening the stream truncates an existing file, so a test can write the same path again and
  // leave nothing of the old content.
  void Write(const fs::path& relative, const std::string& content) const {
    const fs::path file = root / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << content;
  }
  void WriteMeminfo(const std::string& content) const { Write("proc/meminfo", content); }
  void WriteCpuinfo(const std::string& content) const { Write("proc/cpuinfo", content); }
  void WriteMaxFreq(const std::string& content) const {
    Write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", content);
  }

  fs::path root;
};

TEST_F(HostProbeTest, ReadsWellFormedFiles) {
  // The first line is a decoy: matching "MemTotal" as a mere prefix would read 1 kB from it.
  WriteMeminfo("MemTotalish:     1 kB\nMemTotal:        8048576 kB\nMemFree:  100 kB\n");
  WriteCpuinfo("processor\t: 0\ncpu MHz\t\t: 3100.6\nprocessor\t: 1\ncpu MHz\t\t: 2399.998\n");
  const HostProbe probe(root);
  // 8048576 / 1024 is 7859.94, and integer division makes that 7859, so memory is rounded down.
  // The clock is rounded to nearest instead: 3100.6 becomes 3101.
  EXPECT_EQ(probe.MemoryMB(), 8048576 / 1024);
  EXPECT_EQ(probe.ClockMHz(), 3101) << "the fastest core, rounded";

  // The file is written after the probe was built, so the probe has to read it at the time of the
  // call. Its figure is in kHz: 3200000 / 1000 gives 3200 MHz.
  WriteMaxFreq("3200000\n");
  EXPECT_EQ(probe.ClockMHz(), 3200) << "the rated maximum wins over the momentary cpu MHz";
}

struct MalformedCase {
  const char* label;
  std::string meminfo;
  std::string maxFreq;
  std::string cpuinfo;
};

TEST_F(HostProbeTest, MalformedFilesFallBackLikeMissingOnes) {
  // Nothing exists under this root, so its answers are the fallbacks, 2000 MHz for the clock, that
  // the malformed cases are measured against.
  const HostProbe missing(root / "absent");
  ASSERT_GT(missing.MemoryMB(), 0);
  ASSERT_EQ(missing.ClockMHz(), 2000);

  // Each row spoils all three files at once, because a good cpuinfo would otherwise supply the
  // clock when the maximum frequency is rejected. A figure may parse and still be refused: 1e300
  // is a valid double but far beyond an int.
  const std::vector<MalformedCase> cases{
      {"empty files", "", "", ""},
      {"words for numbers", "MemTotal: lots kB\n", "fast\n", "cpu MHz : quick\n"},
      {"wrong units and signs", "MemTotal: 8048576 MB\n", "-2000000\n", "cpu MHz : -1800.0\n"},
      {"zeros", "MemTotal: 0 kB\n", "0\n", "cpu MHz : 0.000\n"},
      {"overflowing figures", "MemTotal: 99999999999999999999999 kB\n", "99999999999999999999999\n",
       "cpu MHz : 1e300\n"},
      {"non-finite and absurd", "MemTotal: 3000000000000 kB\n", "900000000000\n", "cpu MHz : nan\ncpu MHz : inf\n"},
      {"trailing junk", "MemTotal: 8048576 kB extra\n", "2000000 kHz\n", "cpu MHz : 2400.0GHz\n"},
      {"no value after the key", "MemTotal:\n", "\n", "cpu MHz :\n"},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.label);
    WriteMeminfo(c.meminfo);
    WriteMaxFreq(c.maxFreq);
    WriteCpuinfo(c.cpuinfo);
    const HostProbe probe(root);
    EXPECT_EQ(probe.MemoryMB(), missing.MemoryMB());
    EXPECT_EQ(probe.ClockMHz(), missing.ClockMHz());
  }
}

TEST_F(HostProbeTest, MalformedMaxFreqFallsThroughToCpuinfo) {
  // With this file rejected the probe must try cpuinfo next, giving 1996, and not jump straight to
  // the 2000 MHz fallback.
  WriteMaxFreq("garbage\n");
  WriteCpuinfo("cpu MHz : 1996.2\n");
  EXPECT_EQ(HostProbe(root).ClockMHz(), 1996);
}

TEST_F(HostProbeTest, ProfileIsANonAndroidHost) {
  WriteMeminfo("MemTotal: 4194304 kB\n");
  WriteMaxFreq("2500000\n");
  const DeviceProfile profile = HostProbe(root).Profile();
  EXPECT_EQ(profile.name, "host");
  EXPECT_FALSE(profile.isAndroid);
  EXPECT_TRUE(profile.hardware.empty());
  EXPECT_TRUE(profile.boardPlatform.empty());
  EXPECT_EQ(profile.memoryMB, 4096);
  EXPECT_EQ(profile.clockMHz, 2500);
  EXPECT_GT(profile.cores, 0);
}

}  // namespace
}  // namespace android
