#pragma once
// The outcome of an asynchronous SDK operation, as the SDKs hand it to the game: pending, then
// completed with a result, faulted with an error text, or cancelled. The SDK finishes it from any
// thread through its TaskCompletionSource; the game attaches continuations that run on the main
// thread (through Continuations), never inline on the SDK's thread.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "sdk/Continuations.h"

namespace sdk {

// The result type of operations that produce nothing.
using Done = std::monostate;

enum class TaskStatus { Pending, RanToCompletion, Faulted, Canceled };

template <class T>
class TaskCompletionSource;

template <class T>
class Task {
 public:
  using Continuation = std::function<void(const Task<T>&)>;

  // A task that never finishes (a default for fields); real tasks come from a completion source.
  Task() : state_(std::make_shared<State>()) {}

  TaskStatus Status() const {
    std::lock_guard lock(state_->mutex);
    return state_->status;
  }
  // True once the task has ended in any way (completed, faulted or cancelled).
  bool IsCompleted() const { return Status() != TaskStatus::Pending; }
  bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
  // The result of a task that ran to completion; throws std::logic_error otherwise.
  T Result() const {
    std::lock_guard lock(state_->mutex);
    if (state_->status != TaskStatus::RanToCompletion) throw std::logic_error("the task has no result");
    return *state_->result;
  }
  // What went wrong, for a faulted task; empty otherwise.
  std::string Error() const {
    std::lock_guard lock(state_->mutex);
    return state_->error;
  }
  // Runs `then` on the main thread once the task has ended (at the next drain if it already has).
  void ContinueWithOnMainThread(Continuation then) const {
    std::unique_lock lock(state_->mutex);
    if (state_->status == TaskStatus::Pending) {
      state_->continuations.push_back(std::move(then));
      return;
    }
    lock.unlock();
    Post(*this, std::move(then));
  }

 private:
  friend class TaskCompletionSource<T>;
  struct State {
    mutable std::mutex mutex;
    TaskStatus status = TaskStatus::Pending;
    std::optional<T> result;
    std::string error;
    std::vector<Continuation> continuations;
  };
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}
  static void Post(const Task<T>& task, Continuation then) {
    Continuations::Post([task, then = std::move(then)] { then(task); });
  }
  std::shared_ptr<State> state_;
};

// The SDK's side of a task. Only the first of SetResult / SetError / SetCanceled counts.
template <class T>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<typename Task<T>::State>()) {}
  Task<T> task() const { return Task<T>(state_); }
  void SetResult(T value) { Finish(TaskStatus::RanToCompletion, std::move(value), {}); }
  void SetError(std::string error) { Finish(TaskStatus::Faulted, std::nullopt, std::move(error)); }
  void SetCanceled() { Finish(TaskStatus::Canceled, std::nullopt, {}); }

 private:
  void Finish(TaskStatus status, std::optional<T> value, std::string error) {
    std::vector<typename Task<T>::Continuation> continuations;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->status != TaskStatus::Pending) return;
      state_->status = status;
      state_->result = std::move(value);
      state_->error = std::move(error);
      continuations.swap(state_->continuations);
    }
    const Task<T> t(state_);
    for (auto& then : continuations) Task<T>::Post(t, std::move(then));
  }
  std::shared_ptr<typename Task<T>::State> state_;
};

}  // namespace sdk
