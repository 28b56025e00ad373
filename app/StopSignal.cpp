/*
 * The handlers only set a sig_atomic_t flag, which the running loop polls each frame.
 */
#include "app/StopSignal.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

}  // namespace

void CatchStopSignals() {
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);
}

bool StopRequested() { return g_stop != 0; }
