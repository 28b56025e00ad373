#pragma once
// The part of the ads manager's pacing that SDK threads touch: a banner or MREC click moves the
// app-open timer from the network's thread. The main loop publishes its game clock here every
// frame, so those threads never read the engine's clock. Shared with the adapters, so a click
// that arrives after the manager is gone writes nowhere harmful.

#include <atomic>

struct AdTimers {
  std::atomic<double> gameClock{0.0};  // the game clock of the latest frame
  std::atomic<float> appOpenTimer{0.0f};
  std::atomic<int> nextAppOpenDelay{5};

  // AppOpenTimer := game clock + NextAppOpenDelay; any thread.
  void ExtendAppOpen() { appOpenTimer.store(static_cast<float>(gameClock.load() + nextAppOpenDelay.load())); }
};
