/*
 * Measures the machine the program runs on and packs the result into a device profile. Each figure
 * comes from a chain of sources: a parser returns nullopt for anything missing, malformed or out
 * of range, and the next source is tried until a fixed fallback ends the chain. The probe
 * therefore yields positive numbers even where the system files cannot be read.
 */
#include "android/HostProbe.h"

#include <unistd.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "android/ProfileCatalog.h"

namespace android {
namespace {

constexpr int kFallbackMemoryMB = 2048;
constexpr int kFallbackClockMHz = 2000;
// Above this a reading is garbage rather than a fast CPU.
constexpr double kMaxPlausibleMHz = 100000.0;

// Returns a view into the caller's text, not a copy; blank text gives an empty view.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Leading unsigned integer of text (after blanks); nullopt when absent or out of range.
std::optional<std::uint64_t> LeadingUnsigned(std::string_view text) {
  text = Trim(text);
  std::uint64_t value = 0;
  // For an unsigned target from_chars takes no sign, and a number too large for 64 bits comes back
  // as an error, not a wrapped value.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) {
    return std::nullopt;
  }
  return value;
}

// The value after the first ':' of a "key : value" line whose key is exactly `key`.
std::optional<std::string_view> ValueOf(std::string_view line, std::string_view key) {
  // The key is trimmed before it is compared, so the tabs in "cpu MHz\t\t: 2893.437" do not
  // matter. The result points into line and is valid only until the next line is read into it.
  const auto colon = line.find(':');
  if (colon == std::string_view::npos || Trim(line.substr(0, colon)) != key) {
    return std::nullopt;
  }
  return Trim(line.substr(colon + 1));
}

// Zero counts as no reading, so the caller moves on to its next source.
std::optional<int> ToPositiveInt(std::uint64_t value) {
  if (value == 0 || value > static_cast<std::uint64_t>(INT_MAX)) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// A file that does not open skips the loop and ends in nullopt. The first MemTotal line decides,
// even when it is malformed.
std::optional<int> MemoryFromMeminfo(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const std::optional<std::string_view> value = ValueOf(line, "MemTotal");
    if (!value) {
      continue;
    }
    // The kernel always reports kB; anything else is not a format we understand.
    const auto unit = value->find_first_not_of("0123456789");
    if (unit == std::string_view::npos || Trim(value->substr(unit)) != "kB") {
      return std::nullopt;
    }
    const std::optional<std::uint64_t> kb = LeadingUnsigned(value->substr(0, unit));
    // Division drops the remainder: 16316412 kB becomes 15933 MB.
    return kb ? ToPositiveInt(*kb / 1024) : std::nullopt;
  }
  return std::nullopt;
}

std::optional<int> MemoryFromSysconf() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) {
    return std::nullopt;
  }
  const auto pageCount = static_cast<std::uint64_t>(pages);
  const auto pageBytes = static_cast<std::uint64_t>(pageSize);
  // Tests by division, because the product itself could wrap. 1048576 pages of 4096 bytes pass and
  // give 4096 MB.
  if (pageCount > UINT64_MAX / pageBytes) {
    return std::nullopt;
  }
  return ToPositiveInt(pageCount * pageBytes / (std::uint64_t{1024} * 1024));
}

std::optional<int> ClockFromCpufreq(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  // The file holds one bare kHz figure; an empty line or stray characters mean it is malformed.
  const std::string_view text = Trim(line);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<std::uint64_t> khz = LeadingUnsigned(text);
  if (!khz || *khz / 1000 > static_cast<std::uint64_t>(kMaxPlausibleMHz)) {
    return std::nullopt;
  }
  // 3600000 kHz gives 3600 MHz; a figure below 1000 kHz divides to 0 and is refused.
  return ToPositiveInt(*khz / 1000);
}

// Keeps the highest figure of all the processor entries, since cores may be running at different
// speeds when the file is read.
std::optional<int> ClockFromCpuinfo(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  double best = 0.0;
  while (std::getline(in, line)) {
    const std::optional<std::string_view> value = ValueOf(line, "cpu MHz");
    if (!value) {
      continue;
    }
    double mhz = 0.0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), mhz);
    // from_chars accepts "nan" and "inf"; only a finite, plausible figure counts.
    if (error == std::errc() && end == value->data() + value->size() && std::isfinite(mhz) && mhz >= 1.0 &&
        mhz <= kMaxPlausibleMHz && mhz > best) {
      best = mhz;
    }
  }
  if (best < 1.0) {
    return std::nullopt;
  }
  // The upper limit checked above keeps the rounded value within int: 2893.437 becomes 2893.
  return static_cast<int>(std::lround(best));
}

}  // namespace

HostProbe::HostProbe(std::filesystem::path root) : root_(std::move(root)) {}

int HostProbe::MemoryMB() const {
  // The path under the root has no leading slash: joining an absolute path would replace root_ and
  // read the real system's file.
  if (const std::optional<int> mb = MemoryFromMeminfo(root_ / "proc/meminfo")) {
    return *mb;
  }
  return MemoryFromSysconf().value_or(kFallbackMemoryMB);
}

int HostProbe::ClockMHz() const {
  // The rated maximum of the first core comes before cpuinfo, whose figure can be a momentary
  // speed.
  if (const std::optional<int> mhz = ClockFromCpufreq(root_ / "sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")) {
    return *mhz;
  }
  return ClockFromCpuinfo(root_ / "proc/cpuinfo").value_or(kFallbackClockMHz);
}

// hardware_concurrency may answer 0 for "unknown", hence the second source and the final 1.
// Neither source looks at root_, so another root does not change the core count.
int HostProbe::Cores() const {
  const unsigned threads = std::thread::hardware_concurrency();
  if (threads > 0 && threads <= static_cast<unsigned>(INT_MAX)) {
    return static_cast<int>(threads);
  }
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  if (online > 0 && online <= INT_MAX) {
    return static_cast<int>(online);
  }
  return 1;
}

// The hardware and board names stay empty and hasActivity keeps its default of true, so the host
// profile still gets an activity.
DeviceProfile HostProbe::Profile() const {
  DeviceProfile profile;
  profile.name = kDefaultProfileName;
  profile.isAndroid = false;
  profile.memoryMB = MemoryMB();
  profile.clockMHz = ClockMHz();
  profile.cores = Cores();
  return profile;
}

}  // namespace android
