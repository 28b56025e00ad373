/*
 * Computes how many screen pixels one canvas unit covers and, from that, the screen's size in
 * canvas units.
 */
#include "engine/Canvas.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"

namespace engine {

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
  // Zero or negative sizes have no usable logarithm, so they scale by 1.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  // Blend in log space so halving one axis and doubling the other balance out.
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  // With a 1080x1920 reference, a 2160x1920 screen gives logs 1 and 0; a weight of 0.5 blends them
  // to 0.5, a factor of about 1.414.
  const float blended = Mathf::LerpUnclamped(logW, logH, Mathf::Clamp01(matchWidthOrHeight));
  return std::pow(2.0f, blended);
}

float Canvas::scaleFactor() const {
  const auto* scaler = gameObject().GetComponent<CanvasScaler>();
  const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  return scaler ? scaler->ScaleFactorFor(screen) : 1.0f;
}

Vector2 Canvas::size() const {
  const float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

}  // namespace engine
