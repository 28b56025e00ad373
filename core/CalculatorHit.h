#pragma once
// The brush stroke sampler: fills the gap between the pen's previous and current position with
// evenly spaced hit points in a fixed ring, and lets every point bloom: for a short time it is
// stamped every frame with a radius growing from the smallest to the largest brush size. Ring
// size, spacing and bloom time come from the device profile.

#include <cstdint>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Routine.h"
#include "engine/Vector.h"
#include "paint/SphereBrush.h"

struct PaintPoint {
  engine::Vector3 Hit{};
  float timer = 0.0f;
  // The last stamp at Hit: its radius (0 = none yet), colour and the paint epoch after it. The
  // next opaque stamp of the same colour in the same epoch only needs the ring outside it.
  float stampedRadius = 0.0f;
  engine::Color stampedColor{};
  std::uint64_t stampedEpoch = 0;

  // Advances the bloom; true when it was still blooming before the step.
  bool CanPaint();
  void Reset(engine::Vector3 v) {
    Hit = v;
    timer = 0.0f;
    stampedRadius = 0.0f;
  }
};

class CalculatorHit : public engine::Component {
 public:
  static constexpr float divider = 0.5f;
  static constexpr float kDefaultTimerOffset = 0.5f;
  static float timerOffset;  // bloom time in seconds

  engine::AnimationCurve ScaleAnim = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

  // Samples the path of this frame and starts one bloom pass.
  void KeepPainting();
  // The next sample starts here.
  void ResetHitPoint();
  // Ends the bloom of every point.
  void InstantPaint();

  // Read-outs for tests and benchmarks.
  int Length() const { return Length_; }
  float MinHitDistance() const { return MinHitDistance_; }
  int dynamicLength() const { return dynamicLength_; }
  const std::vector<PaintPoint>& Points() const { return Points_; }

  // First frame: applies the device profile, creates the ring and takes the pen's brush.
  void Start() override;
  const char* TypeName() const override { return "CalculatorHit"; }

 private:
  void AdjustSettingsBasedOnDevice();
  engine::Routine BloomPass();

  int dynamicLength_ = 0;
  int index = 0;
  int Length_ = 10;
  float MinHitDistance_ = 0.05f;
  engine::Quaternion m_Rotation{};
  int maxHits = 100;               // not used
  int minHits = 50;                // not used
  float minAcceptableFPS = 60.0f;  // not used
  float minDistance = 0.01f;       // not used
  float maxDistance = 0.03f;       // not used
  engine::Vector2 MinMaxRadius{0.045f, 0.12f};
  engine::Vector3 OldHit{};
  engine::Ref<paint::SphereBrush> PaintSphere;
  std::vector<PaintPoint> Points_;
  float targetFPS = 120.0f;  // not used
};
