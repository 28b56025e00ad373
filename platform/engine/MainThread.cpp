/*
 * Holds the main thread's id in one atomic built on first use, so binding is a single exchange and
 * other threads can query it without a data race.
 */
#include "engine/MainThread.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::thread::id>& Bound() {
  static std::atomic<std::thread::id> id{};
  return id;
}
}  // namespace

std::thread::id MainThread::Bind() { return Bound().exchange(std::this_thread::get_id()); }

void MainThread::Restore(std::thread::id previous) { Bound().store(previous); }

bool MainThread::IsCurrent() {
  const std::thread::id id = Bound().load(std::memory_order_relaxed);
  return id == std::thread::id{} || id == std::this_thread::get_id();
}

}  // namespace engine
