#include "core/GlideClamp.h"

#include <algorithm>

namespace {

float ClampAxis(float target, float pictureMin, float pictureMax, float half) {
  // The centres that show the picture's far end and its near end; when the picture is the larger
  // the two swap, and between them lie the centres whose view stays on the picture.
  const float showsMax = pictureMax - half;
  const float showsMin = pictureMin + half;
  return std::clamp(target, std::min(showsMax, showsMin), std::max(showsMax, showsMin));
}

}  // namespace

engine::Vector2 ClampGlideTarget(engine::Vector2 target, const engine::Bounds& picture, engine::Vector2 viewHalf) {
  const engine::Vector3 lo = picture.min();
  const engine::Vector3 hi = picture.max();
  return {ClampAxis(target.x, lo.x, hi.x, viewHalf.x), ClampAxis(target.y, lo.y, hi.y, viewHalf.y)};
}
