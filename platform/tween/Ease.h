#pragma once

#include <functional>
#include <string_view>

namespace tween {

// The standard easing family: each maps progress t in [0, 1] to an eased progress that starts at
// 0 and ends at 1 (Back and Elastic overshoot in between).
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// A caller-supplied ease: maps progress in [0, 1] to eased progress.
using EaseCurve = std::function<float(float)>;

// Eased progress of `ease` at t; t is clamped to [0, 1] and the endpoints are exactly 0 and 1.
float EvaluateEase(Ease ease, float t);

// The enumerator's name ("OutQuad"); "Unknown" for a value outside the enum.
std::string_view ToString(Ease ease);

}  // namespace tween
