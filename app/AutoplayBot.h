#pragma once
// The autoplay bot: plays the game as a player would, through the input layer only. Call
// BeforeFrame() before every engine tick; it looks at what the screen shows and injects the
// pointer events a player would make: it holds the finger to trace each outline, picks a
// colour, drags through the swipe pad to steer the pen over what is still unpainted until the
// complete button shows, presses it, and goes through the completion, pen-progress and rating
// screens to the next level. In the mural scene it paints each region and leaves through the
// finished mural's next button. A full-screen ad is closed as soon as its close control is up,
// and the consent form answered with everything granted. Its finger keeps off the banner and MREC
// views on screen (app/AdAreas.h), as a player's would.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/PaintPathPlanner.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Vector.h"

class Character;
class LevelManager;
class UIManager;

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

  // Colours only: traces and paints, but leaves the screens between levels, the gallery, a
  // finished mural's buttons, full-screen ads and the consent form to the person at the window.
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
  // Full-screen ads the bot closed with their close control.
  int adsClosed() const { return adsClosed_; }

 private:
  // What the bot looks at in a frame: the level being played, its UI and its character.
  struct GameView {
    LevelManager& level;
    UIManager& ui;
    Character& character;
  };
  // One row of the bot's frame: the first row whose `showing` holds decides the frame's input
  // with `act`; a row passed over runs its `absent` (when it has one) to forget what it saw.
  struct ScreenRule {
    bool (AutoplayBot::*showing)(const GameView&) const;
    void (AutoplayBot::*act)(const GameView&);
    void (AutoplayBot::*absent)() = nullptr;
  };
  // The screens between levels, the gallery and a finished mural: they cover everything else.
  static std::span<const ScreenRule> ScreenRules();
  // The level itself: tracing, the complete button, the palette, painting.
  static std::span<const ScreenRule> PlayRules();
  // Runs the first row that applies; false when none did.
  bool ApplyFirst(std::span<const ScreenRule> rules, const GameView& view);

  bool RatingShowing(const GameView& view) const;
  bool PenProgressShowing(const GameView& view) const;
  bool CompletionShowing(const GameView& view) const;
  bool GalleryShowing(const GameView& view) const;
  bool FinishedMuralShowing(const GameView& view) const;
  bool MuralWanted(const GameView& view) const;
  bool TracingShowing(const GameView& view) const;
  bool CompleteButtonShowing(const GameView& view) const;
  bool PaletteShowing(const GameView& view) const;
  bool PaintingShowing(const GameView& view) const;

  void RateFiveStars(const GameView& view);
  void LeavePenProgress(const GameView& view);
  void LeaveCompletion(const GameView& view);
  void ChooseInGallery(const GameView& view);
  void LeaveFinishedMural(const GameView& view);
  void OpenGallery(const GameView& view);
  void TraceOutline(const GameView& view);
  void PressComplete(const GameView& view);
  void PickColour(const GameView& view);
  void PaintRegion(const GameView& view);
  void ForgetCompletion() { completionSeen_ = false; }
  void ForgetFinishedMural() { muralSeen_ = false; }
  // A new character starts its counts afresh; outlines completed since the last frame are
  // milestones.
  void NoteProgress(const GameView& view);
  // The start of a screen row: the bot is on the screens, its finger up.
  void OnScreens();
  // True while a full-screen ad or the consent form is up; closes or answers it when it may.
  bool AttendToAds();

  void Press(engine::Vector2 screen);
  void Move(engine::Vector2 screen);
  void Release();
  // Taps a UI element (pointer down this frame, up the next); false when it is not showing.
  bool Tap(std::string_view objectName);
  bool TapObject(engine::GameObject& go);
  // For a screen between levels: true while the bot waits for it to settle (the first call
  // starts the wait, the next reports the milestone); false once it has been reported.
  bool ScreenSettled(const std::string& screen);
  void Trace();
  void Pick();
  void Paint();
  void BuildTargets();
  // Drags the finger through the swipe pad so the pen heads for `goal`.
  void SteerPen(engine::Vector3 penPos, engine::Vector3 goal);
  // Where a finger goes down on the swipe pad: its centre unless a banner or MREC covers it.
  std::optional<engine::Vector2> PadPoint() const;
  // Where the painting finger goes down so it can drag in `direction` clear of them.
  std::optional<engine::Vector2> StrokeStart(engine::Vector2 direction) const;
  engine::Rect ScreenRectOf(const engine::GameObject& ui) const;
  // The banner and MREC areas now; worked out again only when the ads or the screen size change.
  const std::vector<engine::Rect>& AdAreasNow() const;

  engine::Engine& engine_;
  Phase phase_ = Phase::Starting;
  bool down_ = false;
  bool releaseNext_ = false;
  engine::Vector2 pointer_{};
  engine::Vector2 strokeStart_{};  // where the finger went down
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
  int adsClosed_ = 0;
  // The way over the region being painted.
  PaintPathPlanner planner_;
  struct AdAreasSeen {
    std::uint64_t changes = 0;
    int width = 0, height = 0;
    std::vector<engine::Rect> areas;
  };
  mutable std::optional<AdAreasSeen> adAreas_;
};
