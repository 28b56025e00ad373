#pragma once
// The Android classes the service layer reaches through the bridge, simulated:
//   "android.widget.Toast"        LENGTH_SHORT, LENGTH_LONG; makeText(activity, text, length)
//                                 returns a Toast whose show() queues it for the screen
//   "android.content.Intent"      new Intent(), new Intent(action), setAction, getAction
//   "android.net.wifi.WifiManager" ACTION_PICK_WIFI_NETWORK
//   "com.larchway.utils.Logger"   logMessage, logWarning, logError (one String each)
//   the current activity          startActivity(intent)
// What they do goes to the call logs "android.toast", "android.intent" and "android.logger" of
// the current service host (nothing is recorded while there is none). They keep no state of their
// own, so once registered they may be used from any thread. "com.larchway.utils.DeviceInfo"
// belongs to the device and is registered with the device classes.

#include <string_view>

#include "android/JavaBridge.h"

namespace android {

inline constexpr std::string_view kToastClass = "android.widget.Toast";
inline constexpr std::string_view kIntentClass = "android.content.Intent";
inline constexpr std::string_view kWifiManagerClass = "android.net.wifi.WifiManager";
inline constexpr std::string_view kLoggerClass = "com.larchway.utils.Logger";
inline constexpr std::string_view kActivityClass = "android.app.Activity";
inline constexpr std::string_view kPickWifiNetworkAction = "android.net.wifi.PICK_WIFI_NETWORK";
inline constexpr int kToastLengthShort = 0;
inline constexpr int kToastLengthLong = 1;

// Registers (or replaces) the classes above.
void RegisterServiceClasses(JavaBridge& bridge);

// A new activity object, for the bridge's current activity.
JavaObjectRef MakeActivity();

}  // namespace android
