#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "android/DeviceProfile.h"

namespace android {

// Name of the profile used when none is chosen.
inline constexpr std::string_view kDefaultProfileName = "host";

// Looks up a profile by exact, case-sensitive name; "host" reads this machine each call.
// Returns std::nullopt for an unknown name.
std::optional<DeviceProfile> FindProfile(std::string_view name);

// Like FindProfile, but throws std::invalid_argument naming the unknown name and the known ones.
DeviceProfile RequireProfile(std::string_view name);

// All names FindProfile accepts, "host" first, then the built-in devices.
std::vector<std::string> ProfileNames();

}  // namespace android
