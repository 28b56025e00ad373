#pragma once
// Android toasts: a short message shown over the game for a moment (short 2 s, long 3.5 s), one
// at a time. Shown through the simulated "android.widget.Toast" class, which queues it for the
// window; without an activity (no window, or a device without one) nothing is shown. Any thread;
// the caller never sees a failure.

#include <string_view>

class MobileToast {
 public:
  MobileToast() = delete;

  // Shows `message` as a toast, long or short. A toast that cannot be shown (no activity, a Java
  // error) is dropped after an entry in the engine's error log.
  static void Show(std::string_view message, bool isLong);
};
