// The main-thread dispatcher: the cost of a frame with nothing queued, and of enqueueing and
// draining an action, per action, for batches of 1, 16 and 256 actions a frame. Beside it, in
// the same run, the drain as first written (a recursive lock held while the actions run, a
// volatile-style flag read), as the reference for the ratio.

#include <benchmark/benchmark.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "servicebase/ThreadDispatcher.h"

namespace {

// Every action does the same small thing, so the figures are the dispatcher's own cost.
std::uint64_t g_sink = 0;

void BM_IdleFrame(benchmark::State& state) {
  for (auto _ : state) ThreadDispatcher::Drain();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IdleFrame);

void BM_EnqueueAndDrain(benchmark::State& state) {
  const int batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) ThreadDispatcher::Enqueue([i] { g_sink += static_cast<std::uint64_t>(i); });
    ThreadDispatcher::Drain();
  }
  state.SetItemsProcessed(state.iterations() * batch);
  benchmark::DoNotOptimize(g_sink);
}
BENCHMARK(BM_EnqueueAndDrain)->Arg(1)->Arg(16)->Arg(256);

// The drain as first written: the queue's recursive lock held for the whole drain.
struct LockHeldDispatcher {
  std::recursive_mutex lock;
  std::deque<std::function<void()>> queue;
  std::atomic<bool> empty{true};

  void Enqueue(std::function<void()> action) {
    std::lock_guard guard(lock);
    queue.push_back(std::move(action));
    empty.store(false);
  }
  void Drain() {
    if (empty.load()) return;
    std::lock_guard guard(lock);
    while (!queue.empty()) {
      auto action = std::move(queue.front());
      queue.pop_front();
      if (action) action();
      empty.store(true);
    }
  }
};

void BM_LockHeldReference(benchmark::State& state) {
  const int batch = static_cast<int>(state.range(0));
  LockHeldDispatcher d;
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) d.Enqueue([i] { g_sink += static_cast<std::uint64_t>(i); });
    d.Drain();
  }
  state.SetItemsProcessed(state.iterations() * batch);
  benchmark::DoNotOptimize(g_sink);
}
BENCHMARK(BM_LockHeldReference)->Arg(1)->Arg(16)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
