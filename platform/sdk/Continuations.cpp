/*
 * A mutex-guarded queue lets threads hand work to the one that drains it; Drain takes the queue in
 * batches and runs them unlocked until it finds it empty.
 */
#include "sdk/Continuations.h"

#include <deque>
#include <exception>
#include <mutex>

#include "engine/Log.h"

namespace sdk {

namespace {
std::mutex g_mutex;
std::deque<std::function<void()>> g_queue;
}  // namespace

void Continuations::Post(std::function<void()> continuation) {
  std::lock_guard lock(g_mutex);
  g_queue.push_back(std::move(continuation));
}

void Continuations::Drain() {
  for (;;) {
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard lock(g_mutex);
      if (g_queue.empty()) return;
      // Swapping frees the lock before anything runs, so a continuation may call Post without
      // deadlock; the next pass picks it up.
      batch.swap(g_queue);
    }
    for (auto& c : batch) {
      if (!c) continue;
      try {
        c();
      } catch (const std::exception& e) {
        engine::Log::PlatformError(std::string("An SDK continuation failed: ") + e.what());
      } catch (...) {
        engine::Log::PlatformError("An SDK continuation failed");
      }
    }
  }
}

bool Continuations::Empty() {
  std::lock_guard lock(g_mutex);
  return g_queue.empty();
}

void Continuations::Clear() {
  std::lock_guard lock(g_mutex);
  g_queue.clear();
}

}  // namespace sdk
