#pragma once
// Routines: C++20 coroutines that run across frames, owned by a component.
//
//   Routine Blink() { while (true) { Toggle(); co_await WaitForSeconds{0.5f}; } }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait. The waits: NextFrame{} (resumes next frame),
// WaitForSeconds{s} (scaled time), WaitForSecondsRealtime{s} (unscaled time), WaitUntil{pred}
// (checked once a frame), EndOfFrame{} (after drawing, same frame), and another Routine (runs it
// to its end first). A routine stops when its owner's object is deactivated or destroyed; nothing
// resumes a routine whose owner is gone. A routine that throws is logged and cancelled.
// Write routines as member functions (they capture `this`, which the ownership rule keeps
// valid) or as lambdas without captures that take their inputs as parameters: a lambda's
// captures die with the lambda object, before the routine resumes.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Component;

struct NextFrame {};
struct WaitForSeconds {
  float seconds = 0.0f;
};
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
};
struct WaitUntil {
  std::function<bool()> predicate;
};
struct EndOfFrame {};

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, EndOfFrame };

struct RoutineState {
  Component* owner = nullptr;
  std::vector<std::coroutine_handle<>> stack;  // outermost first
  WaitKind wait = WaitKind::None;
  double remaining = 0.0;
  std::function<bool()> predicate;
  std::uint64_t waitFrame = 0;
  const std::uint64_t* clock = nullptr;  // the scheduler's frame number
  bool childPushed = false;
  bool running = false;
  bool stopped = false;
  bool finished = false;
  std::exception_ptr error;
  ~RoutineState();
  void DestroyFrames();
};

}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    detail::RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {
      if (state) state->error = std::current_exception();
    }

    struct WaitAwaiter {
      detail::RoutineState* state;
      detail::WaitKind kind;
      double amount;
      std::function<bool()> predicate;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) noexcept;
      void await_resume() const noexcept {}
    };
    struct ChildAwaiter {
      detail::RoutineState* state;
      Handle child;
      bool await_ready() const noexcept { return !child; }
      void await_suspend(std::coroutine_handle<>) noexcept;
      void await_resume() const;
    };

    WaitAwaiter await_transform(NextFrame) { return {state, detail::WaitKind::NextFrame, 0.0, {}}; }
    WaitAwaiter await_transform(WaitForSeconds w) { return {state, detail::WaitKind::Seconds, w.seconds, {}}; }
    WaitAwaiter await_transform(WaitForSecondsRealtime w) {
      return {state, detail::WaitKind::RealSeconds, w.seconds, {}};
    }
    WaitAwaiter await_transform(WaitUntil w) { return {state, detail::WaitKind::Until, 0.0, std::move(w.predicate)}; }
    WaitAwaiter await_transform(EndOfFrame) { return {state, detail::WaitKind::EndOfFrame, 0.0, {}}; }
    ChildAwaiter await_transform(Routine&& child) { return {state, child.Release()}; }
    ChildAwaiter await_transform(Routine& child) { return {state, child.Release()}; }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.Release()) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.Release();
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine frame over to whoever runs it.
  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Refers to a started routine; safe to keep after the routine ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  // True while the routine has not finished or been stopped.
  bool IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped;
  }
  std::shared_ptr<detail::RoutineState> Lock() const { return state_.lock(); }
  explicit operator bool() const { return IsRunning(); }

 private:
  std::weak_ptr<detail::RoutineState> state_;
};

// Runs every started routine; the engine steps it at fixed points of the frame.
class RoutineScheduler {
 public:
  ~RoutineScheduler();
  // Takes the routine over and runs it at once up to its first wait.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component* owner);
  // Resumes routines waiting for a frame, seconds or a condition (once per frame).
  void ResumeFrameWaits(std::uint64_t frame, double scaledDelta, double unscaledDelta);
  // Resumes routines waiting for the end of this frame.
  void ResumeEndOfFrame(std::uint64_t frame);
  // Number of live routines, for tests and diagnostics.
  int Count() const;
  // Frame number used to stamp new waits; the engine keeps it current.
  void SetFrame(std::uint64_t frame) { frame_ = frame; }

 private:
  void Step(const std::shared_ptr<detail::RoutineState>& s);
  void Finish(detail::RoutineState& s);
  void Compact();
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
  std::uint64_t frame_ = 0;
  int walking_ = 0;
};

}  // namespace engine
