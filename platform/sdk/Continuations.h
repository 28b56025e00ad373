#pragma once
// The main-thread continuation queue of the simulated SDKs: a task finished on an SDK thread
// posts what comes next here, and the frame drains it on the main thread just before the
// dispatcher. It is apart from the dispatcher so that a continuation that fails is reported as
// the platform's fault, not hidden by the dispatcher's log-and-carry-on.

#include <functional>

namespace sdk {

class Continuations {
 public:
  // Any thread.
  static void Post(std::function<void()> continuation);
  // Main thread: runs everything posted so far, in order; a continuation that throws is logged
  // as a platform error and the rest still run. Continuations posted while draining run too.
  static void Drain();
  static bool Empty();
  // Drops everything queued (tests, between runs).
  static void Clear();
};

}  // namespace sdk
