#include "servicebase/ThreadDispatcher.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/SceneManager.h"
#include "servicebase/AdConstants.h"
#include "servicebase/DebugAds.h"

namespace {

struct State {
  std::mutex adEventsQueueLock;
  std::vector<ThreadDispatcher::Action> adEventsQueue;  // guarded by the lock
  std::atomic<bool> adEventsQueueEmpty{true};
  std::atomic<std::uint64_t> locks{0};
  std::vector<ThreadDispatcher::Action> batch;  // main thread: the drain's swapped-out queue
  bool isInitialized = false;                   // main thread
  bool enqueuedWhileDraining = false;           // main thread
  std::mutex reportLock;
  ThreadDispatcher::ErrorReport report;
};

// Set on the thread that is draining (the main thread), for the length of the drain.
thread_local bool t_draining = false;

// Never destroyed: an SDK thread may still enqueue while the program exits.
State& S() {
  static State* state = new State;
  return *state;
}

void Report(const std::exception_ptr& failure) noexcept {
  State& s = S();
  try {
    if (AdConstants::UseLogs()) {
      DebugAds::LogException(DebugTag::Dispatcher, failure);
      return;
    }
    ThreadDispatcher::ErrorReport report;
    {
      std::lock_guard lock(s.reportLock);
      report = s.report;
    }
    if (report) {
      report("Dispatcher", failure);
      return;
    }
    engine::Log::PlatformError("Dispatcher: " + DebugAds::MessageOf(failure));
  } catch (...) {
    // The report itself failed (no logger class, a sink fault): the last resort cannot throw.
    try {
      engine::Log::PlatformError("Dispatcher: an action failed and its report failed too: " +
                                 DebugAds::MessageOf(failure));
    } catch (...) {
    }
  }
}

}  // namespace

void ThreadDispatcher::Initialize() {
  State& s = S();
  if (s.isInitialized) return;
  s.isInitialized = true;
  engine::GameObject& go = engine::GameObject::Create("Thread Dispatcher");
  go.hideFlags = engine::HideFlags::HideAndDontSave;
  go.AddComponent<ThreadDispatcher>();
  engine::SceneManager::DontDestroyOnLoad(go);
}

void ThreadDispatcher::Enqueue(Action action) {
  State& s = S();
  {
    std::lock_guard lock(s.adEventsQueueLock);
    s.locks.fetch_add(1, std::memory_order_relaxed);
    s.adEventsQueue.push_back(std::move(action));
    s.adEventsQueueEmpty.store(false, std::memory_order_release);
  }
  // An action of the running drain enqueued more: the drain goes round again.
  if (t_draining) s.enqueuedWhileDraining = true;
}

bool ThreadDispatcher::adEventsQueueEmpty() { return S().adEventsQueueEmpty.load(std::memory_order_acquire); }

bool ThreadDispatcher::isInitialized() { return S().isInitialized; }

void ThreadDispatcher::Drain() {
  TP_MAIN_THREAD_ONLY("ThreadDispatcher::Drain");
  State& s = S();
  if (s.adEventsQueueEmpty.load(std::memory_order_acquire) || t_draining) return;
  t_draining = true;
  do {
    s.enqueuedWhileDraining = false;
    {
      std::lock_guard lock(s.adEventsQueueLock);
      s.locks.fetch_add(1, std::memory_order_relaxed);
      std::swap(s.adEventsQueue, s.batch);
      s.adEventsQueueEmpty.store(true, std::memory_order_release);
    }
    for (Action& action : s.batch) {
      if (!action) continue;
      try {
        action();
      } catch (...) {
        Report(std::current_exception());
      }
    }
    s.batch.clear();  // keeps its capacity for the next frame
  } while (s.enqueuedWhileDraining);
  t_draining = false;
}

void ThreadDispatcher::SetErrorReport(ErrorReport report) {
  State& s = S();
  std::lock_guard lock(s.reportLock);
  s.report = std::move(report);
}

std::uint64_t ThreadDispatcher::LockCount() { return S().locks.load(std::memory_order_relaxed); }

void ThreadDispatcher::OnEnable() { engine::Engine::Current().afterLateUpdate = &ThreadDispatcher::Drain; }

void ThreadDispatcher::OnDisable() {
  S().isInitialized = false;
  engine::Engine::Current().afterLateUpdate = nullptr;
}
