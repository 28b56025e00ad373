/*
 * Runs coroutines cooperatively on the calling thread. Each started routine has one state with a
 * stack of frames, the innermost child last; Step resumes the top until it suspends on a wait, and
 * the two Resume calls pick up waits that are due. Finished states leave the list only when no
 * walk is in progress, so code inside a routine may start or stop others.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

namespace detail {

RoutineState::~RoutineState() { DestroyFrames(); }

void RoutineState::DestroyFrames() {
  // Innermost first: a parent's frame holds the awaiter of its child.
  while (!stack.empty()) {
    stack.back().destroy();
    stack.pop_back();
  }
}

}  // namespace detail

void Routine::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  state->wait = kind;
  state->remaining = amount;
  state->predicate = std::move(predicate);
  // Remembers the frame in which the wait began, so ResumeFrameWaits cannot end it within that
  // same frame.
  state->waitFrame = state->clock ? *state->clock : 0;
}

void Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  // The child shares its parent's state, so its own waits and children land on the same stack and
  // Step sees one routine.
  child.promise().state = state;
  state->stack.push_back(child);
  state->childPushed = true;
}

void Routine::promise_type::ChildAwaiter::await_resume() const {
  // The error is taken out of the state before it is rethrown, so a parent that catches it carries
  // on and Step finds nothing to report.
  if (state && state->error) {
    // A child routine failed: the failure continues in its parent.
    std::exception_ptr e = std::exchange(state->error, nullptr);
    std::rethrow_exception(e);
  }
}

RoutineScheduler::~RoutineScheduler() {
  // Frames go now even if another shared pointer keeps a state alive, because the state's clock
  // points into this scheduler.
  for (auto& r : routines_) r->DestroyFrames();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  auto h = routine.Release();
  auto state = std::make_shared<detail::RoutineState>();
  if (!h) {
    state->finished = true;
    return RoutineHandle(state);
  }
  state->owner = owner;
  state->clock = &frame_;
  h.promise().state = state.get();
  state->stack.push_back(h);
  // Listed before the first step, which runs up to the first wait inside Start, so a StopAll made
  // by the routine itself can find it.
  routines_.push_back(state);
  Step(state);
  return RoutineHandle(state);
}

void RoutineScheduler::Step(const std::shared_ptr<detail::RoutineState>& keep) {
  detail::RoutineState& s = *keep;
  // While this is set, Stop and StopAll only mark the routine: a coroutine's frame must not be
  // destroyed while it executes. Finish runs below once control is back.
  s.running = true;
  // Cleared so that only a wait made during this step can resume the routine later.
  s.wait = detail::WaitKind::None;
  while (!s.stack.empty() && !s.stopped) {
    s.childPushed = false;
    auto top = s.stack.back();
    top.resume();
    if (s.childPushed) continue;  // a child routine starts at once
    if (top.done()) {
      s.stack.pop_back();
      top.destroy();
      if (s.stack.empty()) break;
      continue;  // the parent goes on in the same frame
    }
    break;  // suspended on a wait
  }
  s.running = false;
  // An error still here was handled by no routine on the stack, so it ends this routine alone and
  // the others continue.
  if (s.error) {
    std::string what = "unknown error";
    try {
      std::rethrow_exception(s.error);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    s.error = nullptr;
    const char* type = s.owner ? s.owner->TypeName() : "?";
    Log::PlatformError(std::string("routine of ") + type + " failed and was cancelled: " + what);
    s.stopped = true;
  }
  if (s.stack.empty() || s.stopped) Finish(s);
}

void RoutineScheduler::Finish(detail::RoutineState& s) {
  s.DestroyFrames();
  s.finished = true;
  s.predicate = nullptr;
  Compact();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  auto s = handle.Lock();
  if (!s || s->finished) return;
  s->stopped = true;
  if (!s->running) Finish(*s);
}

void RoutineScheduler::StopAll(const Component* owner) {
  ++walking_;  // Finish compacts the list; hold that until the walk is over
  // Indexing and the copied pointer below survive list growth if destroying a frame starts another
  // routine.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    auto s = routines_[i];
    if (s->owner != owner || s->finished) continue;
    s->stopped = true;
    if (!s->running) Finish(*s);
  }
  --walking_;
  Compact();
}

void RoutineScheduler::ResumeFrameWaits(std::uint64_t frame, double scaledDelta, double unscaledDelta) {
  frame_ = frame;
  ++walking_;
  // The count is fixed up front, so routines started during the walk are not visited until a later
  // one.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto s = routines_[i];
    if (s->finished || s->stopped || s->running || s->waitFrame >= frame) continue;
    bool resume = false;
    switch (s->wait) {
      case detail::WaitKind::NextFrame:
        resume = true;
        break;
      case detail::WaitKind::Seconds:
        // A wait of 0.05 s with 0.02 s steps leaves 0.03, 0.01, then -0.01 and resumes on the
        // third; the small tolerance absorbs rounding.
        s->remaining -= scaledDelta;
        resume = s->remaining <= 1e-7;
        break;
      case detail::WaitKind::RealSeconds:
        s->remaining -= unscaledDelta;
        resume = s->remaining <= 1e-7;
        break;
      case detail::WaitKind::Until:
        try {
          resume = !s->predicate || s->predicate();
        } catch (const std::exception& e) {
          Log::PlatformError(std::string("routine wait condition failed: ") + e.what());
          s->stopped = true;
          Finish(*s);
          continue;
        }
        break;
      case detail::WaitKind::EndOfFrame:
      case detail::WaitKind::None:
        break;
    }
    if (resume) Step(s);
  }
  --walking_;
  Compact();
}

void RoutineScheduler::ResumeEndOfFrame(std::uint64_t frame) {
  frame_ = frame;
  ++walking_;
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto s = routines_[i];
    // No waitFrame check here: an end-of-frame wait made earlier in this frame is due in the same
    // frame.
    if (s->finished || s->stopped || s->running || s->wait != detail::WaitKind::EndOfFrame) continue;
    Step(s);
  }
  --walking_;
  Compact();
}

int RoutineScheduler::Count() const {
  // Finished states can linger in the list during a walk, so they are filtered out.
  return static_cast<int>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->finished; }));
}

void RoutineScheduler::Compact() {
  // Erasing during a walk would shift entries under its index; the counter also covers nested
  // walks, and the outermost one compacts at its end.
  if (walking_ > 0) return;
  std::erase_if(routines_, [](const auto& s) { return s->finished; });
}

}  // namespace engine
