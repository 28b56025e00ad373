#pragma once
// Which thread is the game's main thread. Engine objects, the preference store and the game
// clock belong to it; simulated SDK threads must hand work over through the dispatcher instead
// of touching them. The engine binds the thread that creates it. Debug builds stop the program
// with a message when a guarded facility is used from another thread; release builds check
// nothing.

#include <thread>

namespace engine {

class MainThread {
 public:
  // Makes the calling thread the main thread; returns the one bound before (default id: none).
  static std::thread::id Bind();
  // Restores an earlier binding (what Bind returned).
  static void Restore(std::thread::id previous);
  // True on the main thread, and on any thread while none is bound.
  static bool IsCurrent();
  // Debug builds: aborts with "<what> used off the main thread" when not IsCurrent().
  static void Check(const char* what);
};

}  // namespace engine

#ifdef NDEBUG
#define TP_MAIN_THREAD_ONLY(what) ((void)0)
#else
#define TP_MAIN_THREAD_ONLY(what) ::engine::MainThread::Check(what)
#endif
