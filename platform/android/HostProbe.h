#pragma once

#include <filesystem>

#include "android/DeviceProfile.h"

namespace android {

// Reads this machine's memory, clock and core count for the "host" profile. Every read falls back
// to a sane positive value when its source is missing or malformed, so probing never fails.
// The root lets tests point the probe at a fake /proc and /sys tree.
class HostProbe {
 public:
  // Probes below root; "/" is the real system.
  explicit HostProbe(std::filesystem::path root = "/");

  // Total memory in MB: MemTotal of /proc/meminfo, else sysconf, else 2048.
  int MemoryMB() const;
  // Clock in MHz: cpu0's cpuinfo_max_freq, else the highest "cpu MHz" of /proc/cpuinfo, else 2000.
  int ClockMHz() const;
  // Logical cores: std::thread::hardware_concurrency, else sysconf, else 1.
  int Cores() const;
  // The "host" profile: the figures above, not Android, hardware and board empty.
  DeviceProfile Profile() const;

 private:
  std::filesystem::path root_;
};

}  // namespace android
