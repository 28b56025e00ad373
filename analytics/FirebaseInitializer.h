#pragma once
// The Firebase set-up the revenue events, the consent update and the remote lookups wait for.

#include <atomic>

class FirebaseInitializer {
 public:
  // True once Initialize has run; read on SDK threads. Never cleared again once set, so a
  // repeated set-up cannot drop an SDK-thread revenue event.
  static std::atomic<bool> hasInitialized;

  // Main thread: the SDK's log level (informational with "UseLogs", errors only otherwise),
  // "[SDK] Initializing Firebase...", the flag, then Firebase Analytics' own set-up.
  static void Initialize();
};
