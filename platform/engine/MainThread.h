#pragma once
// Which thread is the game's main thread. Engine objects, the preference store and the game
// clock belong to it; simulated SDK threads must hand work over through the dispatcher instead
// of touching them. The engine binds the thread that creates it. Debug builds stop the program
// with a message (TP_CHECK) when a guarded facility is used from another thread; release builds
// check nothing.

#include <thread>

#include "engine/Check.h"

namespace engine {

class MainThread {
 public:
  // Makes the calling thread the main thread; returns the one bound before (default id: none).
  static std::thread::id Bind();
  // Restores an earlier binding (what Bind returned).
  static void Restore(std::thread::id previous);
  // True on the main thread, and on any thread while none is bound.
  static bool IsCurrent();
};

}  // namespace engine

// TP_MAIN_THREAD_ONLY("the preference store"): a guarded facility's entry points start with it.
#define TP_MAIN_THREAD_ONLY(what)             \
  TP_CHECK(::engine::MainThread::IsCurrent(), \
           what " used off the main thread; hand the work to ThreadDispatcher::Enqueue")
