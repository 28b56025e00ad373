#pragma once
// Shared pieces of the engine tests: a fixture with its own engine, a call log and a component
// that writes its lifecycle calls into it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/Vector.h"

namespace engine {

inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Quaternion& q, std::ostream* os) {
  *os << "euler" << ::testing::PrintToString(q.EulerAngles());
}

namespace testing {

using Lines = std::vector<std::string>;

// Calls in the order they happened, one line each ("label.Awake").
class CallLog {
 public:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  // The lines since the last Take; forgets them.
  Lines Take() { return std::exchange(lines_, {}); }

 private:
  Lines lines_;
};

// Writes "label.<call>" for every lifecycle call; optional hooks add behaviour to a call.
class Recorder : public Component {
 public:
  Recorder(CallLog& log, std::string label) : log_(log), label_(std::move(label)) {}

  std::function<void()> onAwake;
  std::function<void()> onUpdate;
  std::function<void()> onDestroy;

  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", nullptr); }
  void Start() override { Note("Start", nullptr); }
  void Update() override { Note("Update", onUpdate); }
  void LateUpdate() override { Note("LateUpdate", nullptr); }
  void OnDisable() override { Note("OnDisable", nullptr); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }
  const char* TypeName() const override { return "Recorder"; }

 private:
  void Note(const char* call, const std::function<void()>& hook) {
    log_.Add(label_ + "." + call);
    if (hook) hook();
  }
  CallLog& log_;
  std::string label_;
};

// One engine per test, log lines captured and silent; a test that expects an error line takes it
// with Logged(), and any line left over fails the test.
class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.1f;

  EngineTest() {
    Log::Reset();
    Log::SetConsole(nullptr);
  }
  void TearDown() override { EXPECT_THAT(Log::Captured(), ::testing::IsEmpty()) << "unexpected log lines"; }

  void Tick(int frames = 1) { engine.RunFrames(frames, kStep); }
  Recorder& AddRecorder(GameObject& go, const std::string& label) { return go.AddComponent<Recorder>(calls, label); }
  // True when a captured line contains the text; forgets every captured line.
  static bool Logged(const std::string& text) {
    const bool found = Log::Contains(text);
    Log::ClearCaptured();
    return found;
  }

  CallLog calls;  // outlives the engine, whose teardown still reports OnDisable/OnDestroy
  Engine engine;
};

// Vectors (2D or 3D) within a distance of the expected one.
MATCHER_P2(IsNear, expected, tolerance,
           "is within " + ::testing::PrintToString(tolerance) + " of " + ::testing::PrintToString(expected)) {
  return (arg - expected).Magnitude() <= tolerance;
}

}  // namespace testing
}  // namespace engine
