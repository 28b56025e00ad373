#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "app/AdAreas.h"
#include "app/PenSteering.h"
#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "core/PenAnimation.h"
#include "core/PenControl.h"
#include "core/ServiceManager.h"
#include "core/UIManager.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "progression/LevelManager.h"
#include "scenes/ObjectNames.h"
#include "sdk/AdScreen.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Frames the bot waits before it looks at the game again (at 120 frames a second).
constexpr int kPressTakesEffect = 6;       // after a tap's release
constexpr int kAfterScreenTap = 120;       // after a star, a next button or a gallery card
constexpr int kCompletionEntrance = 90;    // the completion screen's entrance
constexpr int kAfterCompletionNext = 90;   // after the completion screen's next button
constexpr int kAfterGalleryButton = 30;    // opening or closing the gallery
constexpr int kFinishedMuralNoticed = 60;  // a finished mural's buttons, before pressing next
constexpr int kScreenSettles = 150;        // a screen between levels, its tweens (about 1 s)
constexpr int kAfterLift = 30;             // a hesitant player's lift while tracing
// The complete button stays up for a moment after a press (and ignores presses then): it is
// pressed again only if it still shows this many frames later.
constexpr std::uint64_t kCompleteButtonRetry = 180;
// The rating prompt's star the bot gives: five stars.
constexpr int kFiveStars = 4;

using app::kMaxWorldStep;
using app::kPadGain;
using app::kShareOfWayPerFrame;
// The finger stays this share of the screen's width and height from the pad's centre.
constexpr float kFingerReachX = 0.3f;
constexpr float kFingerReachY = 0.2f;
// World-to-screen scale when no camera is found.
constexpr float kFallbackPixelsPerUnit = 100.0f;

bool Showing(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

}  // namespace

const char* AutoplayBot::PhaseName() const {
  switch (phase_) {
    case Phase::Starting:
      return "starting";
    case Phase::Tracing:
      return "tracing";
    case Phase::Picking:
      return "picking";
    case Phase::Painting:
      return "painting";
    case Phase::Completing:
      return "completing";
    case Phase::Screens:
      return "screens";
  }
  return "?";
}

void AutoplayBot::Press(Vector2 screen) {
  if (down_) Release();
  engine_.input().PointerDown(0, screen);
  pointer_ = screen;
  strokeStart_ = screen;
  down_ = true;
}

void AutoplayBot::Move(Vector2 screen) {
  if (!down_) return;
  engine_.input().PointerMove(0, screen);
  pointer_ = screen;
}

void AutoplayBot::Release() {
  if (!down_) return;
  engine_.input().PointerUp(0);
  down_ = false;
}

engine::Rect AutoplayBot::ScreenRectOf(const engine::GameObject& ui) const {
  const auto* rt = ui.GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!rt || !canvas) return {};
  const engine::Rect r = rt->CanvasRect();
  const float k = canvas->scaleFactor();
  return {r.x * k, r.y * k, r.width * k, r.height * k};
}

const std::vector<engine::Rect>& AutoplayBot::AdAreasNow() const {
  // Asked every frame of a stroke: copy the ad screen only when it has changed.
  const std::uint64_t changes = sdk::AdScreen::Changes();
  const int width = engine_.screenWidth, height = engine_.screenHeight;
  if (!adAreas_ || adAreas_->changes != changes || adAreas_->width != width || adAreas_->height != height)
    adAreas_ = AdAreasSeen{changes, width, height, app::AdAreas(static_cast<float>(width), static_cast<float>(height))};
  return adAreas_->areas;
}

std::optional<Vector2> AutoplayBot::PadPoint() const {
  const std::vector<engine::Rect>& ads = AdAreasNow();
  if (engine::GameObject* pad = engine::GameObject::Find(scenes::names::kSwipePad))
    return app::FreePointIn(ScreenRectOf(*pad), ads);
  return app::FreePointIn(
      {0.0f, 0.0f, static_cast<float>(engine_.screenWidth), static_cast<float>(engine_.screenHeight)}, ads);
}

std::optional<Vector2> AutoplayBot::StrokeStart(Vector2 direction) const {
  const auto width = static_cast<float>(engine_.screenWidth);
  const auto height = static_cast<float>(engine_.screenHeight);
  engine::Rect pad{0.0f, 0.0f, width, height};
  if (engine::GameObject* go = engine::GameObject::Find(scenes::names::kSwipePad)) pad = ScreenRectOf(*go);
  return app::FreeStrokeStart(pad, AdAreasNow(), direction, std::min(width * kFingerReachX, height * kFingerReachY));
}

// A tap lands on a part of the element no banner or MREC covers; an element they cover whole
// is not tapped (the bot tries again on a later frame).
bool AutoplayBot::TapObject(engine::GameObject& go) {
  if (!go.activeInHierarchy()) return false;
  const std::optional<Vector2> at = app::FreePointIn(ScreenRectOf(go), AdAreasNow());
  if (!at) return false;
  Press(*at);
  releaseNext_ = true;
  return true;
}

bool AutoplayBot::Tap(std::string_view objectName) {
  engine::GameObject* go = engine::GameObject::Find(objectName);
  return go && TapObject(*go);
}

void AutoplayBot::LetGo() {
  Release();
  releaseNext_ = false;
}

bool AutoplayBot::PlayUntil(const std::function<bool()>& until, float maxSeconds, float step) {
  return engine_.RunUntil(
      [&] {
        BeforeFrame();
        return until();
      },
      maxSeconds, step);
}

std::span<const AutoplayBot::ScreenRule> AutoplayBot::ScreenRules() {
  // In this order: the rating prompt opens over the pen progress panel, which opens over the
  // completion screen.
  static const ScreenRule rules[] = {
      {&AutoplayBot::RatingShowing, &AutoplayBot::RateFiveStars},
      {&AutoplayBot::PenProgressShowing, &AutoplayBot::LeavePenProgress},
      {&AutoplayBot::CompletionShowing, &AutoplayBot::LeaveCompletion, &AutoplayBot::ForgetCompletion},
      {&AutoplayBot::GalleryShowing, &AutoplayBot::ChooseInGallery},
      {&AutoplayBot::FinishedMuralShowing, &AutoplayBot::LeaveFinishedMural, &AutoplayBot::ForgetFinishedMural},
      {&AutoplayBot::MuralWanted, &AutoplayBot::OpenGallery},
  };
  return rules;
}

std::span<const AutoplayBot::ScreenRule> AutoplayBot::PlayRules() {
  static const ScreenRule rules[] = {
      {&AutoplayBot::TracingShowing, &AutoplayBot::TraceOutline},
      {&AutoplayBot::CompleteButtonShowing, &AutoplayBot::PressComplete},
      {&AutoplayBot::PaletteShowing, &AutoplayBot::PickColour},
      {&AutoplayBot::PaintingShowing, &AutoplayBot::PaintRegion},
  };
  return rules;
}

bool AutoplayBot::ApplyFirst(std::span<const ScreenRule> rules, const GameView& view) {
  for (const ScreenRule& rule : rules) {
    if ((this->*rule.showing)(view)) {
      (this->*rule.act)(view);
      return true;
    }
    if (rule.absent) (this->*rule.absent)();
  }
  return false;
}

void AutoplayBot::BeforeFrame() {
  if (releaseNext_) {
    Release();
    releaseNext_ = false;
    waitFrames_ = kPressTakesEffect;  // let the press take effect before looking again
    return;
  }
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  // A full-screen ad or the consent form covers the game: nothing underneath can be pressed.
  if (AttendToAds()) return;
  ServiceManager* hub = ServiceManager::instance.Get();
  LevelManager* level = LevelManager::Current();
  UIManager* uiManager = hub ? hub->uiManager.Get() : nullptr;
  Character* character = level ? level->currentCharacter.Get() : nullptr;
  if (!level || !uiManager || !character) {
    phase_ = Phase::Starting;
    Release();
    return;
  }
  const GameView view{*level, *uiManager, *character};
  if (ApplyFirst(ScreenRules(), view)) return;
  NoteProgress(view);
  if (ApplyFirst(PlayRules(), view)) return;
  Release();
}

// A full-screen ad is closed once its close control is up (a rewarded video's reward is earned
// by then) and waited for until then; the consent form is answered with every purpose granted.
// Colouring only, both are the person's: the bot waits while they are up.
bool AutoplayBot::AttendToAds() {
  if (const std::optional<sdk::AdOnScreen> ad = sdk::AdScreen::FullScreen()) {
    Release();
    if (!leaveScreens && ad->closable && sdk::AdScreen::Press(ad->key, sdk::AdControl::Close)) {
      ++adsClosed_;
      waitFrames_ = kPressTakesEffect;
    }
    return true;
  }
  if (const std::optional<sdk::ConsentFormOnScreen> form = sdk::AdScreen::ConsentForm()) {
    Release();
    if (leaveScreens) return true;
    std::map<int, bool> granted;
    for (const int purpose : form->purposes) granted[purpose] = true;
    if (sdk::AdScreen::AnswerConsentForm(granted)) waitFrames_ = kPressTakesEffect;
    return true;
  }
  return false;
}

void AutoplayBot::OnScreens() {
  phase_ = Phase::Screens;
  Release();
}

// Each screen between levels is a milestone once it has settled.

bool AutoplayBot::RatingShowing(const GameView& view) const { return Showing(view.level.rateUsPanel); }

void AutoplayBot::RateFiveStars(const GameView&) {
  OnScreens();
  if (leaveScreens || ScreenSettled("rating")) return;
  if (Tap(scenes::names::Star(kFiveStars))) waitFrames_ = kAfterScreenTap;
}

bool AutoplayBot::PenProgressShowing(const GameView& view) const { return Showing(view.level.penProgressPanel); }

void AutoplayBot::LeavePenProgress(const GameView& view) {
  OnScreens();
  if (leaveScreens || ScreenSettled("penprogress")) return;
  if (Showing(view.level.nextBtnFromPenProgPanel) && TapObject(*view.level.nextBtnFromPenProgPanel))
    waitFrames_ = kAfterScreenTap;
}

bool AutoplayBot::CompletionShowing(const GameView& view) const { return Showing(view.ui.CompleteScreen); }

void AutoplayBot::LeaveCompletion(const GameView&) {
  OnScreens();
  if (!completionSeen_) {
    completionSeen_ = true;
    ++levelsCompleted_;
    waitFrames_ = kCompletionEntrance;
    return;
  }
  if (leaveScreens || ScreenSettled("level")) return;
  if (Tap(scenes::names::kNextButton)) waitFrames_ = kAfterCompletionNext;
}

bool AutoplayBot::GalleryShowing(const GameView& view) const { return Showing(view.level.muralSelectionPanel); }

// Opens the requested mural, or closes the gallery.
void AutoplayBot::ChooseInGallery(const GameView&) {
  OnScreens();
  if (leaveScreens || ScreenSettled("gallery")) return;
  if (muralRequest_ >= 0) {
    if (Tap(scenes::names::MuralEntry(muralRequest_))) {
      muralRequest_ = -1;
      waitFrames_ = kAfterScreenTap;
    }
  } else if (Tap(scenes::names::kMuralGalleryClose)) {
    waitFrames_ = kAfterGalleryButton;
  }
}

// A finished mural shows its next button (back to the gameplay scene).
bool AutoplayBot::FinishedMuralShowing(const GameView& view) const {
  return view.ui.NextBtnMuralArt && view.ui.NextBtnMuralArt->gameObject().activeInHierarchy();
}

void AutoplayBot::LeaveFinishedMural(const GameView& view) {
  OnScreens();
  if (!muralSeen_) {
    muralSeen_ = true;
    ++muralsCompleted_;
    if (onMilestone) onMilestone("mural");
    waitFrames_ = kFinishedMuralNoticed;
    return;
  }
  if (leaveScreens) return;
  if (TapObject(view.ui.NextBtnMuralArt->gameObject())) waitFrames_ = kAfterScreenTap;
}

bool AutoplayBot::MuralWanted(const GameView& view) const {
  return muralRequest_ >= 0 && view.character.outlines && !Showing(view.ui.ColorsPallet);
}

void AutoplayBot::OpenGallery(const GameView&) {
  Release();
  if (Tap(scenes::names::kGalleryButton)) waitFrames_ = kAfterGalleryButton;
}

void AutoplayBot::NoteProgress(const GameView& view) {
  DrawOutline* outlines = view.character.outlines.Get();
  if (&view.character != lastCharacter_) {
    lastCharacter_ = &view.character;
    pendingScreen_.clear();
    settledScreen_.clear();
    outlineIndex_ = 0;
    regionIndex_ = -2;
  }
  if (outlines && outlines->index > outlineIndex_) {
    for (int i = outlineIndex_; i < outlines->index; ++i) {
      ++outlinesTraced_;
      if (onMilestone) onMilestone("outline");
    }
    outlineIndex_ = outlines->index;
  }
}

bool AutoplayBot::TracingShowing(const GameView& view) const {
  const DrawOutline* outlines = view.character.outlines.Get();
  return outlines && !outlines->IsPenTweening() && outlines->gameObject().activeInHierarchy();
}

void AutoplayBot::TraceOutline(const GameView&) {
  phase_ = Phase::Tracing;
  Trace();
}

bool AutoplayBot::CompleteButtonShowing(const GameView& view) const {
  const std::uint64_t frame = engine_.clock().frameCount;
  return view.ui.CompleteBtn && view.ui.CompleteBtn->gameObject().activeInHierarchy() &&
         (lastCompleteTap_ == 0 || frame - lastCompleteTap_ > kCompleteButtonRetry);
}

void AutoplayBot::PressComplete(const GameView& view) {
  phase_ = Phase::Completing;
  Release();
  if (TapObject(view.ui.CompleteBtn->gameObject())) {
    lastCompleteTap_ = engine_.clock().frameCount;
    ++regionsPainted_;
    if (onMilestone) onMilestone("region");
  }
}

bool AutoplayBot::PaletteShowing(const GameView& view) const { return Showing(view.ui.ColorsPallet); }

void AutoplayBot::PickColour(const GameView&) {
  phase_ = Phase::Picking;
  Pick();
}

bool AutoplayBot::PaintingShowing(const GameView& view) const {
  const PaintColors* painter = view.character.paintAreas.Get();
  return painter && painter->gameObject().activeInHierarchy() && view.level.PenController &&
         view.level.PenController->CurrentDrawing() == painter;
}

void AutoplayBot::PaintRegion(const GameView&) {
  phase_ = Phase::Painting;
  Paint();
}

bool AutoplayBot::ScreenSettled(const std::string& screen) {
  if (settledScreen_ == screen) return false;
  if (pendingScreen_ != screen) {
    pendingScreen_ = screen;
    waitFrames_ = kScreenSettles;
    return true;
  }
  settledScreen_ = screen;
  if (onMilestone) onMilestone(screen);
  return true;
}

void AutoplayBot::Trace() {
  DrawOutline& phase = *ServiceManager::Level().currentCharacter->outlines;
  if (phase.hasReached) {
    Release();  // the outline completes on the next frame without the finger
    return;
  }
  const double percent = phase.OutlineFollower ? phase.OutlineFollower->GetPercent() : 0.0;
  if (down_ && nextLift_ < liftAt.size() && percent >= liftAt[nextLift_]) {
    ++nextLift_;
    Release();
    waitFrames_ = kAfterLift;
    return;
  }
  // A press that landed on something else (the loading cover fading out) does not hold the pad:
  // lift and press again, as a player would.
  if (down_ && !ServiceManager::CurrentStroke().Pressed) {
    Release();
    return;
  }
  if (!down_)
    if (const std::optional<Vector2> at = PadPoint()) Press(*at);
}

void AutoplayBot::Pick() {
  Release();
  UIManager& ui = *ServiceManager::instance->uiManager;
  if (!ui.ColorBtns.empty() && ui.ColorBtns.front()) TapObject(ui.ColorBtns.front()->gameObject());
}

void AutoplayBot::BuildTargets() {
  PaintColors& painter = *ServiceManager::Level().currentCharacter->paintAreas;
  PaintArea* area = painter.SelectedArea();
  if (!area || !area->Collider || !area->Collider->sharedMesh) {
    planner_.Clear();
    return;
  }
  planner_.Build(*area->Collider->sharedMesh, area->transform());
}

void AutoplayBot::Paint() {
  LevelManager& level = dynamic_cast<LevelManager&>(ServiceManager::Level());
  PaintColors& painter = *level.currentCharacter->paintAreas;
  PenControl& pen = *level.PenController;
  if (painter.index != regionIndex_) {
    regionIndex_ = painter.index;
    BuildTargets();
  }
  if (pen.Animations && pen.Animations->isMoving) {
    Release();
    return;
  }
  if (planner_.empty()) return;
  const Vector3 penPos = pen.transform().position();
  if (const std::optional<Vector3> goal = planner_.NextGoal(penPos)) SteerPen(penPos, *goal);
}

void AutoplayBot::SteerPen(Vector3 penPos, Vector3 goal) {
  Vector3 d = goal - penPos;
  d.z = 0.0f;
  const engine::Camera* cam = engine::Camera::main();
  const float pixelsPerUnit =
      cam ? static_cast<float>(engine_.screenHeight) / (2.0f * cam->orthographicSize) : kFallbackPixelsPerUnit;
  Vector3 worldStep = d * (kShareOfWayPerFrame / kPadGain);
  if (worldStep.Magnitude() > kMaxWorldStep) worldStep = worldStep.Normalized() * kMaxWorldStep;
  if (!down_) {
    if (const std::optional<Vector2> at = StrokeStart({worldStep.x, worldStep.y})) Press(*at);
    return;
  }
  Vector2 next = pointer_ + Vector2{worldStep.x, worldStep.y} * pixelsPerUnit;
  // Keep the finger well inside the pad and off the banner and MREC: lift and start again.
  if (std::fabs(next.x - strokeStart_.x) > static_cast<float>(engine_.screenWidth) * kFingerReachX ||
      std::fabs(next.y - strokeStart_.y) > static_cast<float>(engine_.screenHeight) * kFingerReachY ||
      app::InAnyArea(AdAreasNow(), next)) {
    Release();
    return;
  }
  Move(next);
}
