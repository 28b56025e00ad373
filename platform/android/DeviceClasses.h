#pragma once

#include <memory>
#include <string_view>

#include "android/DeviceProfile.h"
#include "android/JavaBridge.h"

namespace android {

inline constexpr std::string_view kBuildClass = "android.os.Build";
inline constexpr std::string_view kSystemPropertiesClass = "android.os.SystemProperties";
inline constexpr std::string_view kBoardPlatformProperty = "ro.board.platform";
inline constexpr std::string_view kDeviceInfoClass = "com.larchway.utils.DeviceInfo";

// Registers (or replaces) the classes that describe the device: android.os.Build with the static
// field HARDWARE, android.os.SystemProperties with get(name), which answers "" for an unknown
// property as Android does, and com.larchway.utils.DeviceInfo with getAdvertisingId(activity).
// The profile is copied; other classes in the bridge are left alone.
void RegisterDeviceClasses(JavaBridge& bridge, const DeviceProfile& profile);

// The advertising id the device answers: stable per profile name, shaped like a UUID.
std::string AdvertisingIdOf(const DeviceProfile& profile);

// A fresh bridge holding only the device classes for profile.
std::unique_ptr<JavaBridge> MakeBridgeFor(const DeviceProfile& profile);

}  // namespace android
