#pragma once
// The main-thread dispatcher: a process-wide FIFO of parameterless actions that any thread may
// fill (SDK callbacks hand their real work over this way) and that the main loop drains once per
// frame, after every frame's late updates, while the dispatcher's component is enabled.
//
// The drain moves the queue out under the lock and runs the batch outside it, so an action may
// wait on an SDK thread that is itself enqueueing without a deadlock. An action enqueued from
// inside the drain on the main thread runs in the same drain; enqueues from other threads made
// while a batch runs are kept and run on the next frame (or in the same drain when a main-thread
// enqueue makes it go round again). A throwing action is reported and the rest still run: through
// DebugAds with the tag Dispatcher when "UseLogs" is on, otherwise to the installed error report
// (AppMetrica's) with the text "Dispatcher". A frame with nothing queued reads one atomic flag and
// takes no lock.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "engine/Component.h"

class ThreadDispatcher : public engine::Component {
 public:
  using Action = std::function<void()>;
  // Carries a dispatcher failure to the analytics error report: (text "Dispatcher", exception).
  using ErrorReport = std::function<void(const std::string& text, std::exception_ptr exception)>;

  // Creates the hidden, never saved "Thread Dispatcher" object kept across scene loads, unless it
  // exists. Main thread.
  static void Initialize();
  // Appends an action (a null one is accepted and skipped); any thread.
  static void Enqueue(Action action);

  // True while nothing is queued; read without the lock.
  static bool adEventsQueueEmpty();
  // Whether the dispatcher object exists (cleared when its component is disabled).
  static bool isInitialized();
  // Runs what is queued; the engine's after-LateUpdate slot calls it while the component is
  // enabled. Main thread.
  static void Drain();

  // Where failures go while "UseLogs" is off. Until one is installed they go to the engine's
  // platform error log.
  static void SetErrorReport(ErrorReport report);
  // How often the queue lock was taken since the start (the idle frame takes none).
  static std::uint64_t LockCount();

  void OnEnable() override;
  void OnDisable() override;
  const char* TypeName() const override { return "ThreadDispatcher"; }
};
