#pragma once
// Base of everything that lives in a scene (game objects and components), and Ref<T>: the handle
// kept across frames. A Ref reads as empty once its target has been destroyed, so "if it still
// exists" checks are real; raw pointers are only for the current call.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// Thrown when code dereferences a Ref whose target is gone; the engine logs it for the
// component whose call raised it and carries on with the frame.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
struct Liveness {
  bool alive = true;
};
}  // namespace detail

class Object {
 public:
  Object() : life_(std::make_shared<detail::Liveness>()) {}
  virtual ~Object() { life_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // The shared flag that Refs watch; it turns false when the object is destroyed.
  const std::shared_ptr<detail::Liveness>& LifeToken() const { return life_; }
  // True once Destroy was called on this object (or its game object), even before the end of frame.
  bool IsMarkedForDestruction() const { return markedForDestruction_; }

 protected:
  friend class Engine;
  friend class GameObject;
  void MarkForDestruction() { markedForDestruction_ = true; }

 private:
  std::shared_ptr<detail::Liveness> life_;
  bool markedForDestruction_ = false;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}                                       // NOLINT: implicit like a pointer
  Ref(T* p) : ptr_(p), life_(p ? p->LifeToken() : nullptr) {}  // NOLINT: implicit like a pointer
  Ref(T& r) : Ref(&r) {}                                       // NOLINT
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
      : ptr_(o.Get()), life_(o.Get() ? o.Get()->LifeToken() : nullptr) {}  // NOLINT

  // The target, or nullptr once it has been destroyed.
  T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  // Dereferences; throws MissingReferenceError when the target is gone.
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* Checked() const {
    T* p = Get();
    if (!p) throw MissingReferenceError("the referenced object has been destroyed or was never set");
    return p;
  }
  T* ptr_ = nullptr;
  std::shared_ptr<detail::Liveness> life_;
};

}  // namespace engine
