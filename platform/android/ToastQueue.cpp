/*
 * Keeps the process-wide list of waiting toasts: Push adds at the back and Take removes from the
 * front. Each operation holds the one mutex until it returns, so threads see the list only between
 * whole operations.
 */
#include "android/ToastQueue.h"

namespace android {
namespace {
struct State {
  std::mutex mutex;
  std::deque<Toast> waiting;
};
// Never destroyed: an SDK thread may still show a toast while the program exits.
State& Queue() {
  static State* state = new State;
  return *state;
}
}  // namespace

void ToastQueue::Push(Toast toast) {
  State& q = Queue();
  std::lock_guard lock(q.mutex);
  q.waiting.push_back(std::move(toast));
  while (q.waiting.size() > kMaxWaiting) q.waiting.pop_front();
}

std::optional<Toast> ToastQueue::Take() {
  State& q = Queue();
  std::lock_guard lock(q.mutex);
  // An empty queue gives nullopt at once instead of waiting for a toast.
  if (q.waiting.empty()) return std::nullopt;
  Toast t = std::move(q.waiting.front());
  q.waiting.pop_front();
  return t;
}

std::size_t ToastQueue::Waiting() {
  State& q = Queue();
  std::lock_guard lock(q.mutex);
  return q.waiting.size();
}

void ToastQueue::Clear() {
  State& q = Queue();
  std::lock_guard lock(q.mutex);
  q.waiting.clear();
}

}  // namespace android
