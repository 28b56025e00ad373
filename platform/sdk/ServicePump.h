#pragma once
// The frame point of the simulated SDKs: once a frame, on the main thread, after LateUpdate and
// before the dispatcher drain, every registered service delivers what is due and the
// continuation queue is drained.

#include <cstdint>
#include <functional>

namespace sdk {

class ServicePump {
 public:
  using Id = std::uint64_t;
  // Main thread.
  static Id Add(std::function<void()> pump);
  static void Remove(Id id);
  // Runs every pump in registration order, then the continuations.
  static void Run();
};

}  // namespace sdk
