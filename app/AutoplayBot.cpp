#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "core/PenAnimation.h"
#include "core/PenControl.h"
#include "core/ServiceManager.h"
#include "core/SwipePad.h"
#include "core/UIManager.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "progression/LevelManager.h"

namespace {

using engine::Vector2;
using engine::Vector3;

bool Showing(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

}  // namespace

const char* AutoplayBot::PhaseName() const {
  switch (phase_) {
    case Phase::Starting: return "starting";
    case Phase::Tracing: return "tracing";
    case Phase::Picking: return "picking";
    case Phase::Painting: return "painting";
    case Phase::Completing: return "completing";
    case Phase::Screens: return "screens";
  }
  return "?";
}

void AutoplayBot::Press(Vector2 screen) {
  if (down_) Release();
  engine_.input().PointerDown(0, screen);
  pointer_ = screen;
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

Vector2 AutoplayBot::ScreenOf(const engine::GameObject& ui) const {
  const auto* rt = ui.GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!rt || !canvas) return {};
  return rt->CanvasRect().center() * canvas->scaleFactor();
}

Vector2 AutoplayBot::PadCentre() const {
  if (engine::GameObject* pad = engine::GameObject::Find("SwipePad")) return ScreenOf(*pad);
  return {static_cast<float>(engine_.screenWidth) * 0.5f, static_cast<float>(engine_.screenHeight) * 0.5f};
}

bool AutoplayBot::TapObject(engine::GameObject& go) {
  if (!go.activeInHierarchy()) return false;
  Press(ScreenOf(go));
  releaseNext_ = true;
  return true;
}

bool AutoplayBot::Tap(const char* objectName) {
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

void AutoplayBot::BeforeFrame() {
  if (releaseNext_) {
    Release();
    releaseNext_ = false;
    waitFrames_ = 6;  // let the press take effect before looking again
    return;
  }
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  ServiceManager* hub = ServiceManager::instance.Get();
  LevelManager* level = hub ? hub->levelManager.Get() : nullptr;
  UIManager* uiManager = hub ? hub->uiManager.Get() : nullptr;
  Character* character = level ? level->currentCharacter.Get() : nullptr;
  if (!level || !uiManager || !character) {
    phase_ = Phase::Starting;
    Release();
    return;
  }

  // Screens between levels come first: they cover everything else.
  // Each screen between levels is a milestone once it has settled (its tweens run about 1 s).
  if (Showing(level->rateUsPanel)) {
    phase_ = Phase::Screens;
    Release();
    if (leaveScreens || ScreenSettled("rating")) return;
    if (Tap("Star 4")) waitFrames_ = 120;  // five stars
    return;
  }
  if (Showing(level->penProgressPanel)) {
    phase_ = Phase::Screens;
    Release();
    if (leaveScreens || ScreenSettled("penprogress")) return;
    if (Showing(level->nextBtnFromPenProgPanel) && TapObject(*level->nextBtnFromPenProgPanel)) waitFrames_ = 120;
    return;
  }
  if (Showing(uiManager->CompleteScreen)) {
    phase_ = Phase::Screens;
    Release();
    if (!completionSeen_) {
      completionSeen_ = true;
      ++levelsCompleted_;
      waitFrames_ = 90;  // the screen's entrance
      return;
    }
    if (leaveScreens || ScreenSettled("level")) return;
    if (Tap("NextButton")) waitFrames_ = 90;
    return;
  }
  completionSeen_ = false;
  // The mural gallery: open the requested mural, or close it.
  if (Showing(level->muralSelectionPanel)) {
    phase_ = Phase::Screens;
    Release();
    if (leaveScreens || ScreenSettled("gallery")) return;
    if (muralRequest_ >= 0) {
      if (Tap(("MuralEntry " + std::to_string(muralRequest_)).c_str())) {
        muralRequest_ = -1;
        waitFrames_ = 120;
      }
    } else if (Tap("MuralGalleryClose")) {
      waitFrames_ = 30;
    }
    return;
  }
  // A finished mural shows its next button (back to the gameplay scene).
  if (uiManager->NextBtnMuralArt && uiManager->NextBtnMuralArt->gameObject().activeInHierarchy()) {
    phase_ = Phase::Screens;
    Release();
    if (!muralSeen_) {
      muralSeen_ = true;
      ++muralsCompleted_;
      if (onMilestone) onMilestone("mural");
      waitFrames_ = 60;
      return;
    }
    if (leaveScreens) return;
    if (TapObject(uiManager->NextBtnMuralArt->gameObject())) waitFrames_ = 120;
    return;
  }
  muralSeen_ = false;

  if (muralRequest_ >= 0 && character->outlines && !Showing(uiManager->ColorsPallet)) {
    Release();
    if (Tap("GalleryButton")) waitFrames_ = 30;
    return;
  }
  DrawOutline* outlines = character->outlines.Get();
  if (character != lastCharacter_) {
    lastCharacter_ = character;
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
  if (outlines && !outlines->IsPenTweening() && outlines->gameObject().activeInHierarchy()) {
    phase_ = Phase::Tracing;
    Trace();
    return;
  }
  PaintColors* painter = character->paintAreas.Get();
  // The complete button stays up for a moment after a press (and ignores presses then): press it
  // once, and again only if it is still showing well after that.
  const std::uint64_t frame = engine_.clock().frameCount;
  if (uiManager->CompleteBtn && uiManager->CompleteBtn->gameObject().activeInHierarchy() &&
      (lastCompleteTap_ == 0 || frame - lastCompleteTap_ > 180)) {
    phase_ = Phase::Completing;
    Release();
    if (TapObject(uiManager->CompleteBtn->gameObject())) {
      lastCompleteTap_ = frame;
      ++regionsPainted_;
      if (onMilestone) onMilestone("region");
    }
    return;
  }
  if (Showing(uiManager->ColorsPallet)) {
    phase_ = Phase::Picking;
    Pick();
    return;
  }
  if (painter && painter->gameObject().activeInHierarchy() && level->PenController &&
      level->PenController->CurrentDrawing() == painter) {
    phase_ = Phase::Painting;
    Paint();
    return;
  }
  Release();
}

bool AutoplayBot::ScreenSettled(const std::string& screen) {
  if (settledScreen_ == screen) return false;
  if (pendingScreen_ != screen) {
    pendingScreen_ = screen;
    waitFrames_ = 150;
    return true;
  }
  settledScreen_ = screen;
  if (onMilestone) onMilestone(screen);
  return true;
}

void AutoplayBot::Trace() {
  DrawOutline& phase = *ServiceManager::instance->levelManager->currentCharacter->outlines;
  if (phase.hasReached) {
    Release();  // the outline completes on the next frame without the finger
    return;
  }
  const double percent = phase.OutlineFollower ? phase.OutlineFollower->GetPercent() : 0.0;
  if (down_ && nextLift_ < liftAt.size() && percent >= liftAt[nextLift_]) {
    ++nextLift_;
    Release();
    waitFrames_ = 30;
    return;
  }
  // A press that landed on something else (the loading cover fading out) does not hold the pad:
  // lift and press again, as a player would.
  if (down_ && !SwipePad::Pressed) {
    Release();
    return;
  }
  if (!down_) Press(PadCentre());
}

void AutoplayBot::Pick() {
  Release();
  UIManager& ui = *ServiceManager::instance->uiManager;
  if (!ui.ColorBtns.empty() && ui.ColorBtns.front()) TapObject(ui.ColorBtns.front()->gameObject());
}

void AutoplayBot::BuildTargets() {
  targets_.clear();
  neighbours_.clear();
  done_.clear();
  path_.clear();
  PaintColors& painter = *ServiceManager::instance->levelManager->currentCharacter->paintAreas;
  PaintArea* area = painter.SelectedArea();
  if (!area || !area->Collider || !area->Collider->sharedMesh) return;
  const engine::Mesh& mesh = *area->Collider->sharedMesh;
  const engine::Bounds b = mesh.LocalBounds();
  const engine::Transform& t = area->transform();
  const float step = 0.08f;
  const int cols = std::max(1, static_cast<int>((b.max().x - b.min().x) / step) + 1);
  const int rows = std::max(1, static_cast<int>((b.max().y - b.min().y) / step) + 1);
  std::vector<int> cell(static_cast<std::size_t>(cols * rows), -1);
  auto inside = [&](Vector3 p) {
    for (std::size_t k = 0; k + 2 < mesh.triangles.size(); k += 3) {
      const auto v = [&](std::size_t i) { return mesh.vertices[static_cast<std::size_t>(mesh.triangles[k + i])]; };
      if (PaintColors::IsPointInTriangle(p, v(0), v(1), v(2))) return true;
    }
    return false;
  };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const Vector3 p{b.min().x + step * (static_cast<float>(c) + 0.5f), b.min().y + step * (static_cast<float>(r) + 0.5f), 0.0f};
      if (!inside(p)) continue;
      cell[static_cast<std::size_t>(r * cols + c)] = static_cast<int>(targets_.size());
      targets_.push_back(t.TransformPoint(p));
    }
  neighbours_.resize(targets_.size());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const int i = cell[static_cast<std::size_t>(r * cols + c)];
      if (i < 0) continue;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          const int rr = r + dr, cc = c + dc;
          if ((dr == 0 && dc == 0) || rr < 0 || cc < 0 || rr >= rows || cc >= cols) continue;
          const int j = cell[static_cast<std::size_t>(rr * cols + cc)];
          if (j >= 0) neighbours_[static_cast<std::size_t>(i)].push_back(j);
        }
    }
  done_.assign(targets_.size(), false);
}

int AutoplayBot::NearestPoint(Vector3 p) const {
  int best = -1;
  float bestD = 1e30f;
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    Vector3 d = targets_[i] - p;
    d.z = 0.0f;
    if (d.SqrMagnitude() < bestD) {
      bestD = d.SqrMagnitude();
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Breadth-first over the grid from the point under the pen to the nearest one not yet passed,
// so the pen goes round the gaps of a concave region instead of pressing against its border.
void AutoplayBot::PlanPath(Vector3 penPos) {
  path_.clear();
  const int start = NearestPoint(penPos);
  if (start < 0) return;
  std::vector<int> from(targets_.size(), -2);
  std::vector<int> queue{start};
  from[static_cast<std::size_t>(start)] = -1;
  int goal = -1;
  for (std::size_t q = 0; q < queue.size() && goal < 0; ++q) {
    const int i = queue[q];
    if (!done_[static_cast<std::size_t>(i)]) {
      goal = i;
      break;
    }
    for (int j : neighbours_[static_cast<std::size_t>(i)]) {
      if (from[static_cast<std::size_t>(j)] != -2) continue;
      from[static_cast<std::size_t>(j)] = i;
      queue.push_back(j);
    }
  }
  if (goal < 0) {
    // Nothing reachable is left: start another pass over the whole region.
    std::fill(done_.begin(), done_.end(), false);
    return;
  }
  for (int i = goal; i >= 0; i = from[static_cast<std::size_t>(i)]) path_.push_back(i);
  std::reverse(path_.begin(), path_.end());
}

void AutoplayBot::Paint() {
  LevelManager& level = *ServiceManager::instance->levelManager;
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
  if (targets_.empty()) return;

  const Vector3 penPos = pen.transform().position();
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    Vector3 d = targets_[i] - penPos;
    d.z = 0.0f;
    if (d.SqrMagnitude() < 0.05f * 0.05f) done_[i] = true;
  }
  while (!path_.empty() && done_[static_cast<std::size_t>(path_.front())] &&
         path_.size() > 1) {
    path_.erase(path_.begin());
    framesOnStep_ = 0;
  }
  if (path_.empty() || (path_.size() == 1 && done_[static_cast<std::size_t>(path_.front())]) || ++framesOnStep_ > 90) {
    if (framesOnStep_ > 90 && !path_.empty()) done_[static_cast<std::size_t>(path_.front())] = true;  // give up on it
    framesOnStep_ = 0;
    PlanPath(penPos);
    if (path_.empty()) return;
  }
  const Vector3 goal = targets_[static_cast<std::size_t>(path_.front())];
  Vector3 d = goal - penPos;
  d.z = 0.0f;
  const engine::Camera* cam = engine::Camera::main();
  const float pixelsPerUnit = cam ? static_cast<float>(engine_.screenHeight) / (2.0f * cam->orthographicSize) : 100.0f;
  // The pad moves the pen by 1.5 times the finger's world motion (smoothed); ask for a part of
  // the remaining way each frame.
  Vector3 worldStep = d * (0.35f / 1.5f);
  const float maxStep = 0.03f;
  if (worldStep.Magnitude() > maxStep) worldStep = worldStep.Normalized() * maxStep;
  const Vector2 centre = PadCentre();
  if (!down_) {
    Press(centre);
    return;
  }
  Vector2 next = pointer_ + Vector2{worldStep.x, worldStep.y} * pixelsPerUnit;
  // Keep the finger well inside the pad: lift and start again from the centre.
  if (std::fabs(next.x - centre.x) > static_cast<float>(engine_.screenWidth) * 0.3f ||
      std::fabs(next.y - centre.y) > static_cast<float>(engine_.screenHeight) * 0.2f) {
    Release();
    return;
  }
  Move(next);
}
