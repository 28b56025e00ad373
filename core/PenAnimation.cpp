/*
 * Animates the pen on three transforms: Translation slides between LocalOffset and its local
 * origin as the finger lifts and presses, RotationPivot tilts after a release, and the object
 * itself glides to a given point. Update drives the slide through animTimer, while tilts, reveals
 * and glides run as routines. The routines steer Update through two shared flags: pauseUpdate
 * leaves it only the tilt, and isMoving makes it treat a press as a release.
 */
#include "core/PenAnimation.h"

#include <fmt/format.h>

#include "core/Character.h"
#include "core/LevelContext.h"
#include "core/ServiceManager.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "spline/SplineFollower.h"

using engine::Vector3;

void PenAnimation::Start() { StartRoutine(FirstFrame()); }

engine::Routine PenAnimation::FirstFrame() {
  co_await engine::WaitUntil{[] {
    const LevelContext* level = ServiceManager::CurrentLevel();
    return level && level->currentCharacter;
  }};
  // A mural gets no dot, so DotMovement returns early there.
  if (!ServiceManager::Level().currentCharacter->isMural && dot) {
    instantiatedDot = &engine::Instantiate(*dot, transform().position(), engine::Quaternion::Identity());
  }
  Translation->SetLocalPosition(LocalOffset);
}

void PenAnimation::Update() {
  // The share of the slide done this frame: with a duration of 0.25 s, a 0.05 s frame gives 0.2,
  // so five frames complete it.
  const float step = engine::Time::deltaTime() / duration;
  const bool pressed = ServiceManager::CurrentStroke().Pressed;
  if (pauseUpdate) {
    if (pressed) {
      shouldRotate = true;
    } else if (shouldRotate) {
      shouldRotate = false;
      StartRoutine(RotatePen());
    }
    return;
  }
  if (pressed && !isMoving) {
    shouldRotate = true;
    // Tested before the timer advances, so the dot first moves on the frame after the slide has
    // finished.
    if (animTimer >= 1.0f) DotMovement();
    if (animTimer < 1.0f) {
      animTimer += step;
      MovePen();
    }
    return;
  }
  // Only a press that completed the slide tilts the pen on release; a shorter one just slides
  // back.
  if (shouldRotate && animTimer >= 1.0f) {
    shouldRotate = false;
    StartRoutine(RotatePen());
  }
  if (animTimer > 0.0f) {
    animTimer -= step;
    MovePen();
  }
}

void PenAnimation::MovePen() {
  // animTimer can pass either end by less than one step, so the curve may be asked slightly
  // outside 0..1.
  Translation->SetLocalPosition(Vector3::Lerp(LocalOffset, Vector3::Zero(), animCurve.Evaluate(animTimer)));
}

void PenAnimation::DotMovement() {
  if (!instantiatedDot) return;
  instantiatedDot->transform().SetPosition(splineFollower->EvaluatePosition(splineFollower->GetPercent() - 0.001));
}

engine::Routine PenAnimation::RotatePen() {
  const engine::Quaternion from = RotationPivot->localRotation();
  // Each tilt toggles between upright and tilted.
  const engine::Quaternion target = engine::Mathf::Repeat360(from.EulerAngles().z) == 0.0f
                                        ? engine::Quaternion::Euler(0.0f, 0.0f, zRotation)
                                        : engine::Quaternion::Identity();
  float t = 0.0f;
  while (t < 1.0f) {
    t += engine::Time::deltaTime() / duration;
    RotationPivot->SetLocalRotation(engine::Quaternion::Slerp(from, target, animCurve.Evaluate(t)));
    co_await engine::NextFrame{};
  }
}

void PenAnimation::RevealPen(bool value) { StartRoutine(HideRoutine(value)); }
void PenAnimation::MovePen(Vector3 targetPt) { StartRoutine(MoveRoutine(targetPt)); }

engine::Routine PenAnimation::HideRoutine(bool value) {
  isMoving = true;
  if (!value && pauseUpdate) co_await engine::NextFrame{};
  co_await engine::WaitForSeconds{0.5f};
  // Read after the waits, so the slide starts from wherever the pen is by then.
  const Vector3 from = Translation->localPosition();
  const Vector3 target = value ? Vector3::Zero() : HidePos->localPosition();
  if (value) engine::Log::Info(fmt::format("REVEAL: ({:.2f}, {:.2f}, {:.2f})", target.x, target.y, target.z));
  float t = 0.0f;
  while (t < 1.0f) {
    t += engine::Time::deltaTime() / 0.3f;
    Translation->SetLocalPosition(Vector3::Lerp(from, target, animCurve.Evaluate(t)));
    co_await engine::NextFrame{};
  }
  pauseUpdate = true;
  // A hidden pen stays marked as moving, while a revealed one is free again.
  isMoving = !value;
}

engine::Routine PenAnimation::MoveRoutine(Vector3 targetPt) {
  isMoving = true;
  co_await engine::WaitForSeconds{0.5f};
  const Vector3 from = transform().position();
  float t = 0.0f;
  while (t < 1.0f) {
    t += engine::Time::deltaTime() / 0.3f;
    transform().SetPosition(Vector3::Lerp(from, targetPt, animCurve.Evaluate(t)));
    co_await engine::NextFrame{};
  }
  isMoving = false;
}
