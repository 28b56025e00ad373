#pragma once

#include "android/DeviceProfile.h"
#include "android/JavaBridge.h"

namespace android {

// The process-wide Android environment the game reaches: the current device profile and the
// bridge that answers for it. Starts on the "host" profile. Meant for the main thread, except
// that the bridge's registered classes may be called from any thread.
class Android {
 public:
  Android() = delete;

  // The bridge for the current device. The same object for the whole process, so references
  // stay valid when the profile changes; classes registered by other code survive that change.
  static JavaBridge& Bridge();
  // The current device profile. The reference stays valid; its contents follow UseProfile.
  static const DeviceProfile& Profile();
  // Makes profile the current device and re-registers the device classes for it.
  static void UseProfile(const DeviceProfile& profile);
  // Gives the game its activity (when a window opens), unless the profile has none.
  static void StartActivity();
  // Takes the activity away (the window closed); toasts and intents find none after this.
  static void StopActivity();
};

}  // namespace android
