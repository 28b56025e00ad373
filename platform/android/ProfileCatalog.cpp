/*
 * Resolves a profile name either to a fresh probe of this machine or to a row of a fixed device
 * table. FindProfile does the lookup, RequireProfile turns a miss into an exception, and
 * ProfileNames lists the names from the same table, so a new row becomes both selectable and
 * listed.
 */
#include "android/ProfileCatalog.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "android/HostProbe.h"

namespace android {
namespace {

// Rows are filled by position, and memory, clock and cores are all ints, so swapped figures would
// still compile. The string_views point at literals, which lets the whole table be constexpr.
struct BuiltIn {
  std::string_view name;
  std::string_view hardware;
  std::string_view board;
  int memoryMB;
  int clockMHz;
  int cores;
  // Defaults to true so that a row states it only when the device has no activity.
  bool hasActivity = true;
};

// Figures follow the retail phones these chipsets shipped in most often.
constexpr std::array kBuiltIns{
    BuiltIn{"kona", "qcom", "kona", 8192, 2840, 8},        // Snapdragon 865
    BuiltIn{"bengal", "qcom", "bengal", 3072, 2000, 8},    // Snapdragon 662
    BuiltIn{"trinket", "qcom", "trinket", 3072, 2000, 8},  // Snapdragon 665
    BuiltIn{"sdm660", "qcom", "sdm660", 4096, 2200, 8},    // Snapdragon 660
    BuiltIn{"sdm439", "qcom", "sdm439", 2048, 1950, 8},    // Snapdragon 439
    BuiltIn{"msm8953", "qcom", "msm8953", 3072, 2000, 8},  // Snapdragon 625
    BuiltIn{"holi", "qcom", "holi", 4096, 2000, 8},        // Snapdragon 480
    BuiltIn{"mt6765", "mt6765", "mt6765", 2048, 1800, 8},  // Helio P35 (as clocked in budget phones)
    BuiltIn{"exynos9810", "exynos9810", "exynos9810", 4096, 2700, 8},
    BuiltIn{"kirin970", "kirin970", "kirin970", 6144, 2360, 8},
    // A Snapdragon 439 on which the game finds no activity: toasts and intents go nowhere.
    BuiltIn{"no-activity", "qcom", "sdm439", 2048, 1950, 8, false},
};

DeviceProfile ToProfile(const BuiltIn& device) {
  DeviceProfile profile;
  profile.name = device.name;
  // Set for each table row, in contrast to the host profile, which is not Android.
  profile.isAndroid = true;
  profile.hardware = device.hardware;
  profile.boardPlatform = device.board;
  profile.memoryMB = device.memoryMB;
  profile.clockMHz = device.clockMHz;
  profile.cores = device.cores;
  profile.hasActivity = device.hasActivity;
  return profile;
}

}  // namespace

std::optional<DeviceProfile> FindProfile(std::string_view name) {
  // Tested before the table, so a row named like the default profile would never be reached.
  if (name == kDefaultProfileName) {
    return HostProbe().Profile();
  }
  for (const BuiltIn& device : kBuiltIns) {
    if (device.name == name) {
      return ToProfile(device);
    }
  }
  return std::nullopt;
}

DeviceProfile RequireProfile(std::string_view name) {
  if (std::optional<DeviceProfile> profile = FindProfile(name)) {
    return *std::move(profile);
  }
  std::string known;
  for (const std::string& candidate : ProfileNames()) {
    // The list is empty only before the first name, so no separator leads it: "host, kona, bengal"
    // and so on.
    known += known.empty() ? "" : ", ";
    known += candidate;
  }
  throw std::invalid_argument("unknown device profile '" + std::string(name) + "' (known: " + known + ")");
}

std::vector<std::string> ProfileNames() {
  std::vector<std::string> names{std::string(kDefaultProfileName)};
  for (const BuiltIn& device : kBuiltIns) {
    names.emplace_back(device.name);
  }
  return names;
}

}  // namespace android
