#include "engine/MainThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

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

void MainThread::Check(const char* what) {
  if (IsCurrent()) return;
  // Not the engine log: it belongs to the main thread too.
  std::fprintf(stderr, "tracepaint: %s used off the main thread; hand the work to ThreadDispatcher::Enqueue\n", what);
  std::abort();
}

}  // namespace engine
