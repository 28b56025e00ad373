#pragma once
// The autoplay bot: plays the game as a player would, through the input layer only. Call
// BeforeFrame() before every engine tick; it looks at what the screen shows and injects the
// pointer events a player would make: it holds the finger to trace each outline, picks a
// colour, drags through the swipe pad to steer the pen over what is still unpainted until the
// complete button shows, presses it, and goes through the completion, pen-progress and rating
// screens to the next level. In the mural scene it paints each region and leaves through the
// finished mural's next button.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Vector.h"

class AutoplayBot {
 public:
  enum class Phase { Starting, Tracing, Picking, Painting, Completing, Screens };

  explicit AutoplayBot(engine::Engine& engine) : engine_(engine) {}

  // Decides this frame's input.
  void BeforeFrame();
  // Lifts the bot's finger, so a person's press at the window is the only one.
  void LetGo();
  // Plays fixed-step frames until the condition holds or maxSeconds pass; returns the condition.
  bool PlayUntil(const std::function<bool()>& until, float maxSeconds, float step = 1.0f / 120.0f);
  // Opens mural `number` through the gallery (gallery button, then its entry) at the next chance
  // in the gameplay scene; the mural is then painted and left through its next button, and the
  // gallery closed again.
  void RequestMural(int number) { muralRequest_ = number; }
  bool HasMuralRequest() const { return muralRequest_ >= 0; }

  // Colours only: traces and paints, but leaves the screens between levels, the gallery and a
  // finished mural's buttons to the person at the window.
  bool leaveScreens = false;
  // Outline percents at which the finger is lifted once (each value once, in order), to play a
  // hesitant player.
  std::vector<double> liftAt;
  // Called when an outline or a region is completed, and when the completion screen ("level"),
  // the pen progress panel ("penprogress"), the rating prompt ("rating") or the gallery
  // ("gallery") has settled on screen.
  std::function<void(const std::string& what)> onMilestone;

  Phase phase() const { return phase_; }
  const char* PhaseName() const;
  int outlinesTraced() const { return outlinesTraced_; }
  int regionsPainted() const { return regionsPainted_; }
  // Levels whose completion screen was reached.
  int levelsCompleted() const { return levelsCompleted_; }
  // Murals finished (their next button reached).
  int muralsCompleted() const { return muralsCompleted_; }

 private:
  void Press(engine::Vector2 screen);
  void Move(engine::Vector2 screen);
  void Release();
  // Taps a UI element (pointer down this frame, up the next); false when it is not showing.
  bool Tap(const char* objectName);
  bool TapObject(engine::GameObject& go);
  // For a screen between levels: true while the bot waits for it to settle (the first call
  // starts the wait, the next reports the milestone); false once it has been reported.
  bool ScreenSettled(const std::string& screen);
  void Trace();
  void Pick();
  void Paint();
  void BuildTargets();
  engine::Vector2 PadCentre() const;
  engine::Vector2 ScreenOf(const engine::GameObject& ui) const;

  engine::Engine& engine_;
  Phase phase_ = Phase::Starting;
  bool down_ = false;
  bool releaseNext_ = false;
  engine::Vector2 pointer_{};
  int waitFrames_ = 0;
  std::size_t nextLift_ = 0;
  int outlineIndex_ = 0;
  const void* lastCharacter_ = nullptr;
  std::uint64_t lastCompleteTap_ = 0;
  int outlinesTraced_ = 0;
  int regionIndex_ = -2;
  int regionsPainted_ = 0;
  int levelsCompleted_ = 0;
  bool completionSeen_ = false;
  bool muralSeen_ = false;
  std::string pendingScreen_;
  std::string settledScreen_;
  int muralRequest_ = -1;
  int muralsCompleted_ = 0;
  // The region as a grid of points one brush width apart (world positions), their neighbours,
  // and which the pen has passed over.
  std::vector<engine::Vector3> targets_;
  std::vector<std::vector<int>> neighbours_;
  std::vector<bool> done_;
  std::vector<int> path_;  // grid points to visit, next first
  int framesOnStep_ = 0;
  int NearestPoint(engine::Vector3 p) const;
  void PlanPath(engine::Vector3 penPos);
};
