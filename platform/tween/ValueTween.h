#pragma once

#include <concepts>
#include <functional>
#include <utility>

#include "tween/Tween.h"
#include "tween/TweenError.h"

namespace tween {

// A value the tween system can interpolate: copyable, with T + T, T - T and T * float.
template <typename T>
concept Tweenable = std::copyable<T> && requires(const T a, const T b, float f) {
  { a + b } -> std::convertible_to<T>;
  { a - b } -> std::convertible_to<T>;
  { a* f } -> std::convertible_to<T>;
};

// A tween that moves a value of type T from a start to an end through a getter and a setter. The
// start is read from the getter when the tween starts playing (after its delay) unless From set it.
template <Tweenable T>
class ValueTween final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  // Tweens towards `end` over `duration` seconds; an empty setter is reported and the tween ends at once.
  ValueTween(Getter getter, Setter setter, T end, float duration)
      : Tween(duration),
        getter_(std::move(getter)),
        setter_(std::move(setter)),
        start_(end),
        end_(std::move(end)),
        change_(end_ - end_) {
    if (!setter_) {
      ReportError("the tween setter is empty, so the tween has nothing to animate; it was not started");
      KillSilently();
    }
  }

  // Starts from `start` instead of reading the getter; refused once the tween has started.
  ValueTween& From(T start) {
    if (!IsActive()) return *this;
    if (HasStarted()) {
      ReportError("From: the tween has already started and taken its start value; ignored");
      return *this;
    }
    start_ = std::move(start);
    hasFrom_ = true;
    return *this;
  }

  // The value the tween starts from (meaningful once it has started or From was given).
  const T& StartValue() const { return start_; }
  // The value one play ends on.
  const T& EndValue() const { return end_; }

 protected:
  void OnBegin() override {
    if (!hasFrom_) {
      if (!getter_) {
        ReportError("the tween has no getter and no From value, so the start value is unknown; the tween was stopped");
        KillSilently();
        return;
      }
      start_ = getter_();
    }
    change_ = end_ - start_;
  }

  void Apply(int loop, float eased, bool /*fire*/) override {
    // The endpoints are written exactly rather than through start + change * 1, which can round.
    const bool incremental = GetLoopType() == LoopType::Incremental && loop > 0;
    const T base = incremental ? T(start_ + change_ * static_cast<float>(loop)) : start_;
    if (eased == 1.0f) {
      setter_(incremental ? T(end_ + change_ * static_cast<float>(loop)) : end_);
    } else if (eased == 0.0f) {
      setter_(base);
    } else {
      setter_(T(base + change_ * eased));
    }
  }

  void ReleaseResources() override {
    auto getter = std::move(getter_);
    auto setter = std::move(setter_);
    getter_ = nullptr;
    setter_ = nullptr;
  }

 private:
  Getter getter_;
  Setter setter_;
  T start_;
  T end_;
  T change_;
  bool hasFrom_ = false;
};

}  // namespace tween
