#pragma once

#include <functional>
#include <memory>

namespace tween {

// What a tween animates, as far as the tween system needs to know: an identity to find and kill
// its tweens by, and a liveness check consulted before every write so a destroyed object is never
// touched. An empty `alive` means "always alive".
struct TweenTarget {
  const void* key = nullptr;
  std::function<bool()> alive;

  // True unless the liveness check says the target is gone.
  bool IsAlive() const { return !alive || alive(); }

  // A target owned by a shared_ptr: keyed by its address, alive while any owner remains.
  template <typename T>
  static TweenTarget Watch(const std::shared_ptr<T>& object) {
    return TweenTarget{object.get(), [weak = std::weak_ptr<T>(object)] { return !weak.expired(); }};
  }
};

}  // namespace tween
