#include "core/DrawOutline.h"

#include <fmt/format.h>

#include "analytics/Analytics.h"
#include "audio/SoundManager.h"
#include "core/CameraController.h"
#include "core/Character.h"
#include "core/LevelContext.h"
#include "core/OutlinePath.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "core/PenAnimation.h"
#include "core/PenControl.h"
#include "core/ServiceManager.h"
#include "core/UIManager.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "prefs/PlayerPrefs.h"
#include "runtime/EngineTweens.h"
#include "state/Constants.h"
#include "state/Delegates.h"
#include "state/PrefKeys.h"

using engine::Vector3;

namespace {

// Past this share of an outline the tracing sound stops, and a lift counts as finishing it.
constexpr double kNearlyDone = 0.95;
// The glides towards the ending point: holding past the end, and lifting near the end.
constexpr float kHoldGlideSeconds = 1.6f;
constexpr float kLiftGlideSeconds = 1.0f;
// Seconds per world unit of the glide to the next outline's start.
constexpr float kGlideSecondsPerUnit = 0.8f;
// The finished dot rests just behind the end of the stroke.
constexpr double kDotBehind = 7.5e-4;
constexpr int kLineCompleteClip = 3;

SoundManager* Sound() { return ServiceManager::CurrentSoundManager(); }

void SetMarkersActive(bool cross, bool circle) {
  if (LevelContext* level = ServiceManager::CurrentLevel()) level->markersShown.Invoke(cross, circle);
}

void SetActiveIfSet(const engine::Ref<engine::GameObject>& object, bool value) {
  if (engine::GameObject* go = object.Get()) go->SetActive(value);
}

}  // namespace

void DrawOutline::Initilize() {
  for (const auto& outline : Outlines) {
    if (outline) outline->SetActiveDots(false);
  }
  if (index < 0 || index >= static_cast<int>(Outlines.size()) || !Outlines[static_cast<std::size_t>(index)]) {
    engine::Log::Error(fmt::format("DrawOutline '{}': no outline at index {} of {}; nothing to trace", name(), index,
                                   Outlines.size()));
    isPenTweening = true;  // inert
    return;
  }
  LevelContext* level = ServiceManager::CurrentLevel();
  Controller = level ? level->PenController : nullptr;

  SelectedPath = Outlines[static_cast<std::size_t>(index)];
  SelectedPath->gameObject().SetActive(true);
  if (const engine::GameObject* point = SelectedPath->cameraMovePoint.Get())
    Delegates::cameraMovement().Invoke(point->transform().position().XY());
  SelectedPath->SetActiveDots(true);

  // The pen rides the outline only while it is down; the tracing frames switch following on.
  OutlineFollower->spline = SelectedPath->sComputer;
  OutlineFollower->follow = false;
  followExtra = false;
  OutlineFollower->transform().SetPosition(SelectedPath->StartPoint());

  PlaceMarkers(*SelectedPath);
  SetMarkersActive(true, false);

  if (Controller && Controller->penParticle)
    Controller->penParticle->startColor = engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
}

void DrawOutline::DoUpdate() {
  if (isPenTweening) return;
  PenAnimation* pen = Controller ? Controller->Animations.Get() : nullptr;
  if (!pen || !OutlineFollower || !SelectedPath) return;
  spline::SplineFollower& follower = *OutlineFollower;
  engine::Transform& penTransform = follower.transform();

  if (pen->CanPaint()) {
    prefs::PlayerPrefs::SetInt(PrefKeys::ShowHandHolding, 1);
    if (follower.spline) follower.follow = true;
    SelectedPath->splineMesh->SetClipRange(0.0, follower.GetPercent());

    if (hasReached) {
      if (!followExtra) {
        // Still held past the end: the pen drifts on towards the ending point.
        followExtra = true;
        runtime::DOMove(penTransform, SelectedPath->endingPoint(), kHoldGlideSeconds)->SetEase(tween::Ease::Linear);
        return;
      }
    } else if (follower.GetPercent() >= 1.0) {
      follower.spline.Reset();
      hasReached = true;
      return;
    }

    // The dot of a pen-down at the start is made once, on the outline's first pen-down frame: the
    // pen may stay at 0 for several frames, and each would leave a stray copy behind.
    if (follower.GetPercent() == 0.0 && !DotsModified && pen->dot)
      pen->instantiatedDot = &engine::Instantiate(*pen->dot, penTransform.position(), engine::Quaternion::Identity());

    if (!DotsModified) {
      DotsModified = true;
      if (SoundManager* sound = Sound()) sound->PlayHaptic(haptics::HapticTypes::Selection);
      SetMarkersActive(false, true);
    }

    if (follower.GetPercent() > kNearlyDone)
      SetActiveIfSet(AudioObj, false);
    else if (Constants::SfxState())
      SetActiveIfSet(AudioObj, true);

    if (Controller->penParticle) Controller->penParticle->gameObject().SetActive(true);
    return;
  }

  follower.follow = false;
  SetActiveIfSet(AudioObj, false);

  if (hasReached) {
    SetActiveIfSet(AudioObj, false);
    if (SoundManager* sound = Sound()) sound->PlayLineAndColorComplete(kLineCompleteClip);
    if (LevelContext* level = ServiceManager::CurrentLevel()) level->lineCompleted.Invoke();
    SelectedPath->onComplete.Invoke();
    runtime::Kill(penTransform);
    // A finished outline shows its whole stroke, even when a quick re-press after a lift near
    // the end clipped it back to where the pen was lifted.
    if (SelectedPath->splineMesh) SelectedPath->splineMesh->SetClipRange(0.0, 1.0);
    if (engine::GameObject* dot = pen->instantiatedDot.Get()) {
      if (const spline::SplineComputer* traced = SelectedPath->sComputer.Get())
        dot->transform().SetPosition(traced->EvaluatePosition(follower.GetPercent() - kDotBehind));
    }
    pen->instantiatedDot.Reset();  // the dot stays where it is
    SetActiveIfSet(AudioObj, false);
    hasReached = false;
    PaintNextOutline();
    return;
  }

  if (follower.spline && follower.GetPercent() >= kNearlyDone) {
    // Lifted close enough to the end: the outline counts as traced in full.
    runtime::DOMove(penTransform, SelectedPath->endingPoint(), kLiftGlideSeconds)->SetEase(tween::Ease::Linear);
    SelectedPath->splineMesh->SetClipRange(0.0, 1.0);
    follower.spline.Reset();
    hasReached = true;
  }
  // Otherwise the traced part stays drawn and the next pen-down continues from here.
}

void DrawOutline::PaintNextOutline() {
  SelectedPath->ActivateEmoji();
  ++index;
  isPenTweening = true;
  spline::SplineFollower& follower = *OutlineFollower;
  engine::Transform& penTransform = follower.transform();

  if (index >= static_cast<int>(Outlines.size())) {
    OpenPainting(false);
    return;
  }

  runtime::Kill(penTransform);
  SelectedPath = Outlines[static_cast<std::size_t>(index)];
  if (!SelectedPath) {
    engine::Log::Error(fmt::format("DrawOutline '{}': outline {} is missing; tracing stops", name(), index));
    return;  // stays inert
  }
  SelectedPath->gameObject().SetActive(true);
  SelectedPath->SetActiveDots(true);
  if (const engine::GameObject* point = SelectedPath->cameraMovePoint.Get())
    Delegates::cameraMovement().Invoke(point->transform().position().XY());

  follower.spline = SelectedPath->sComputer;
  followExtra = false;

  const Vector3 start = SelectedPath->StartPoint();
  const float distance = engine::Vector2::Distance(penTransform.position().XY(), start.XY());
  runtime::DOMove(penTransform, start, kGlideSecondsPerUnit * distance)
      ->OnComplete([self = engine::Ref<DrawOutline>(this)] {
        DrawOutline* phase = self.Get();
        if (!phase) return;
        if (spline::SplineFollower* f = phase->OutlineFollower.Get()) f->SetPercent(0.0);
        phase->isPenTweening = false;
      });

  PlaceMarkers(*SelectedPath);
  SetMarkersActive(true, false);
  if (PenAnimation* pen = Controller ? Controller->Animations.Get() : nullptr; pen && pen->dot)
    engine::Instantiate(*pen->dot, start, engine::Quaternion::Identity());
  DotsModified = false;
}

void DrawOutline::OpenPainting(bool resumed) {
  // The last outline is done: back to the start framing and on to painting. The phase stays
  // inert from here on.
  LevelContext* level = ServiceManager::CurrentLevel();
  // The size first: the glide keeps the drawing in view at the size it heads for. A resumed level
  // never zoomed in for its outlines.
  if (CameraController* camera = level && !resumed ? level->cameraController.Get() : nullptr)
    camera->StartOrthoSize(camera->startOrthoSize);
  Delegates::cameraMovement().Invoke(engine::Vector2{0.0f, 0.0f});
  if (OutlineFollower) OutlineFollower->spline.Reset();

  Character* character = gameObject().GetComponentInParent<Character>();
  if (!character && level) character = level->currentCharacter.Get();
  PaintColors* painter = character ? character->paintAreas.Get() : nullptr;
  if (painter) painter->AutoFillPaintAreas();
  if (!resumed)
    Analytics::LogAppMatricOutlineComplete(
        prefs::PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, PrefKeys::SET_LEVEL_NUM_Default));
  if (character) character->StartPainting();
  engine::Input::SetMultiTouchEnabled(false);
  if (!resumed)
    if (UIManager* ui = ServiceManager::CurrentUIManager()) ui->OpenColorsPallet();
  SetMarkersActive(false, false);
  if (PaintArea* area = painter ? painter->SelectedArea() : nullptr) area->SetActiveIndicator(true);
}

void DrawOutline::SkipToPainting() {
  for (const auto& outline : Outlines)
    if (outline) outline->SetActiveDots(false);
  index = static_cast<int>(Outlines.size());
  isPenTweening = true;
  hasReached = false;
  if (OutlineFollower) runtime::Kill(OutlineFollower->transform());
  OpenPainting(true);
}

void DrawOutline::PlaceMarkers(const OutlinePath& path) const {
  if (LevelContext* level = ServiceManager::CurrentLevel())
    level->markersPlaced.Invoke(path.StartPoint(), path.EndPoint());
}
