#pragma once
// Toasts that the simulated "android.widget.Toast" was asked to show, waiting for the screen.
// The desktop backend takes them one at a time and draws each for its length; without a window
// nothing takes them (and without an activity nothing is shown to begin with). Any thread.

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace android {

struct Toast {
  std::string text;
  bool isLong = false;
  // How long Android keeps it on screen: LENGTH_LONG 3.5 s, LENGTH_SHORT 2 s.
  double seconds() const { return isLong ? 3.5 : 2.0; }
};

class ToastQueue {
 public:
  // Toasts beyond this many waiting are dropped, oldest first, as Android drops a flood.
  static constexpr std::size_t kMaxWaiting = 16;

  static void Push(Toast toast);
  // The oldest waiting toast, removed from the queue.
  static std::optional<Toast> Take();
  static std::size_t Waiting();
  static void Clear();
};

}  // namespace android
