/*
 * Keeps one process-wide atomic flag, false until set, that threads can share without a lock.
 */
#include "remoteconfig/FirebaseReady.h"

#include <atomic>

namespace remoteconfig {

namespace {
std::atomic<bool> ready{false};
}  // namespace

bool FirebaseReady() { return ready.load(); }

void SetFirebaseReady(bool value) { ready = value; }

}  // namespace remoteconfig
