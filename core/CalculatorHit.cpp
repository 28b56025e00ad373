#include "core/CalculatorHit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/LevelContext.h"
#include "core/PenControl.h"
#include "core/ServiceManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "paint/PaintableMesh.h"

float CalculatorHit::timerOffset = kDefaultTimerOffset;

namespace {

// Devices with this much memory or less always get the light settings.
constexpr int kLowMemoryMB = 3072;

}  // namespace

bool PaintPoint::CanPaint() {
  const bool blooming = timer < 1.0f;
  if (blooming) timer += engine::Time::deltaTime() / CalculatorHit::timerOffset;
  return blooming;
}

void CalculatorHit::Start() {
  AdjustSettingsBasedOnDevice();
  MinMaxRadius = {0.045f, 0.12f};
  m_Rotation = engine::Quaternion::Identity();
  Points_.assign(static_cast<std::size_t>(Length_), PaintPoint{});
  LevelContext* level = ServiceManager::CurrentLevel();
  PenControl* control = level ? level->PenController.Get() : nullptr;
  PaintSphere = control ? control->PaintSphere : engine::Ref<paint::SphereBrush>();
}

void CalculatorHit::AdjustSettingsBasedOnDevice() {
  const ServiceManager* hub = ServiceManager::instance.Get();
  const int memory = hub ? hub->systemMemory() : engine::SystemInfo::systemMemorySize();
  const int clock = hub ? hub->systemFrequence() : engine::SystemInfo::processorFrequency();
  const int cores = hub ? hub->processorCount() : engine::SystemInfo::processorCount();
  const long long power = static_cast<long long>(clock) * cores;

  const float memoryScore = engine::Mathf::Clamp01(static_cast<float>(memory - 1024) / 15360.0f);
  const float processorScore = engine::Mathf::Clamp01(static_cast<float>(power - 2000) / 28000.0f);
  const float factor = (memoryScore + processorScore) * 0.5f;
  engine::Log::Info(fmt::format("$$$Performance Factor: {}", factor));

  int quality = 0;
  if (memory <= kLowMemoryMB || factor < 0.5f) {
    // Weak device: a short ring, sparse points and a quick bloom.
    Length_ = static_cast<int>(factor * 20.0f + 10.0f);
    MinHitDistance_ = factor * 0.02f + 0.05f;
    quality = memory > kLowMemoryMB ? 1 : 0;
    timerOffset = 0.45f;
  } else {
    Length_ = static_cast<int>(factor * 90.0f + 10.0f);
    MinHitDistance_ = factor * -0.03f + 0.05f;
    quality = 2;
    timerOffset = 1.0f;
  }
  engine::QualitySettings::SetQualityLevel(quality);
  engine::Log::Info(
      fmt::format("$$$Device RAM: {0}MB, Processor Frequency: {1}MHz, Core Count: {2}, Total Processor Power: {3}",
                  memory, clock, cores, power));
  engine::Log::Info(fmt::format("$$$Assigned Length: {0}, MinHitDistance: {1}", Length_, MinHitDistance_));
}

void CalculatorHit::ResetHitPoint() { OldHit = transform().position(); }

void CalculatorHit::InstantPaint() {
  for (int i = 0; i < dynamicLength_; ++i) Points_[static_cast<std::size_t>(i)].timer = 1.0f;
}

void CalculatorHit::KeepPainting() {
  const engine::Vector3 position = transform().position();
  if (ServiceManager::CurrentStroke().Pressed && !Points_.empty()) {
    const engine::Vector3 path = position - OldHit;
    const float steps = std::ceil(path.Magnitude() / MinHitDistance_);
    if (std::isfinite(steps) && steps > 0.0f) {
      // Points laid more than a ring ago in this same frame would be overwritten before anyone
      // stamps them: skip straight to the last ring's worth, landing on the same slots.
      const double total = static_cast<double>(steps);
      const double skipped = std::max(0.0, total - static_cast<double>(Length_));
      index = static_cast<int>(std::fmod(static_cast<double>(index) + skipped, static_cast<double>(Length_)));
      if (skipped > 0.0) dynamicLength_ = Length_;
      for (double i = skipped; i < total; i += 1.0) {
        Points_[static_cast<std::size_t>(index)].Reset(OldHit + path * static_cast<float>(i / total));
        ++index;
        dynamicLength_ = std::max(dynamicLength_, index);
        if (index >= Length_) index = 0;
      }
      OldHit = position;
    }
  } else {
    OldHit = position;
  }
  StartRoutine(BloomPass());
}

engine::Routine CalculatorHit::BloomPass() {
  // The batch size is fixed when the pass begins, but the ring's fill is read as it goes, so a
  // pass still running also takes in the points laid since. While the ring grows, a point can
  // then be advanced by two passes in one frame; once it is full, every live point is advanced
  // once a frame. The re-stamp skip below holds either way: it compares the paint epoch, not
  // which pass stamped last.
  const int parts = static_cast<int>(std::ceil(static_cast<float>(dynamicLength_) / divider));
  for (int i = 0; i < dynamicLength_; ++i) {
    PaintPoint& point = Points_[static_cast<std::size_t>(i)];
    if (point.CanPaint() || point.timer == 0.0f) {
      if (paint::SphereBrush* brush = PaintSphere.Get()) {
        const float grow = engine::Mathf::Clamp01(ScaleAnim.Evaluate(point.timer));
        brush->radius = MinMaxRadius.x + (MinMaxRadius.y - MinMaxRadius.x) * grow;
        // An opaque stamp leaves its disc exactly the brush colour; unless the colour changed or
        // something else painted since, re-stamping that disc would change nothing.
        const bool ringOnly = point.stampedRadius > 0.0f && brush->IsOpaque() && point.stampedColor == brush->color &&
                              point.stampedEpoch == paint::PaintableMesh::PaintEpoch();
        brush->StampAll(point.Hit, ringOnly ? point.stampedRadius : 0.0f);
        point.stampedRadius = brush->radius;
        point.stampedColor = brush->color;
        point.stampedEpoch = paint::PaintableMesh::PaintEpoch();
      }
    }
    // With parts twice the ring's fill, only point 0 is stamped in the pass's first frame.
    if (parts > 0 && i % parts == 0) co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
}
