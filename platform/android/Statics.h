#pragma once
// The Android simulation's process-wide state back to its start: no toast waiting. The device
// profile and the Java bridge stay: a profile is a choice of the program or the fixture
// (Android::UseProfile), and the bridge's classes are registered once for the process.

#include "android/ToastQueue.h"

namespace android {

inline void ResetStatics() { ToastQueue::Clear(); }

}  // namespace android
