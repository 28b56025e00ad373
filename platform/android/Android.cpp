#include "android/Android.h"

#include <utility>

#include "android/DeviceClasses.h"
#include "android/HostProbe.h"
#include "android/ServiceClasses.h"

namespace android {
namespace {

struct Environment {
  DeviceProfile profile;
  JavaBridge bridge;

  Environment() : profile(HostProbe().Profile()) {
    RegisterDeviceClasses(bridge, profile);
    RegisterServiceClasses(bridge);
  }
};

// Built on first use, so merely linking the library does not probe the host.
Environment& Current() {
  static Environment environment;
  return environment;
}

}  // namespace

JavaBridge& Android::Bridge() { return Current().bridge; }

const DeviceProfile& Android::Profile() { return Current().profile; }

void Android::UseProfile(const DeviceProfile& profile) {
  Environment& environment = Current();
  // Copy first: profile may be Profile() itself.
  DeviceProfile next = profile;
  RegisterDeviceClasses(environment.bridge, next);
  environment.profile = std::move(next);
  if (!environment.profile.hasActivity) environment.bridge.SetCurrentActivity(nullptr);
}

void Android::StartActivity() {
  Environment& environment = Current();
  environment.bridge.SetCurrentActivity(environment.profile.hasActivity ? MakeActivity() : nullptr);
}

void Android::StopActivity() { Current().bridge.SetCurrentActivity(nullptr); }

}  // namespace android
