// Debug builds stop at once when a simulated SDK thread touches what belongs to the main thread:
// scene objects, the game clock, the preference store.

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "engine/Time.h"
#include "prefs/PlayerPrefs.h"

namespace engine::testing {
namespace {

#ifndef NDEBUG
// Joins before returning, so f has finished, or has stopped the process, by then.
void OnAnotherThread(const std::function<void()>& f) { std::thread(f).join(); }

TEST(MainThreadDeathTest, SceneObjectsTheClockAndTheStoreStopTheProgramOffTheMainThread) {
  // This style re-runs the test binary for the death test instead of continuing in a bare fork,
  // which suits statements that start threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* what;
    std::function<void()> touch;
  };
  const Case cases[] = {
      {"a scene object", [] { GameObject::Create("From an SDK thread"); }},
      {"the game clock", [] { (void)Time::time(); }},
      {"the preference store", [] { (void)prefs::PlayerPrefs::GetInt("UseLogs", 0); }},
  };
  for (const Case& c : cases) {
    // The engine is built inside the statement, so it lives in the child process and binds the
    // thread there; the touch then comes from another one.
    EXPECT_DEATH(
        {
          Engine engine;
          OnAnotherThread(c.touch);
        },
        std::string(c.what) + " used off the main thread")
        << c.what;
  }
}
#endif

TEST(MainThread, TheEngineBindsItsThreadAndGivesTheBindingBackWhenItGoes) {
  {
    Engine engine;
    EXPECT_TRUE(MainThread::IsCurrent());
    // Starts as true, so the check fails if the other thread does not write its answer.
    bool elsewhere = true;
    std::thread([&] { elsewhere = MainThread::IsCurrent(); }).join();
    EXPECT_FALSE(elsewhere);
  }
  bool afterwards = false;
  std::thread([&] { afterwards = MainThread::IsCurrent(); }).join();
  EXPECT_TRUE(afterwards) << "no engine, no main thread to guard";
}

}  // namespace
}  // namespace engine::testing
