#include "core/PlayerZoom.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

constexpr float kRegionShareOfView = 1.0f / 3.0f;

}  // namespace

float MaxPlayerZoom(engine::Vector2 region, const FramedView& view) {
  const float viewHeight = 2.0f * view.halfHeight, viewWidth = viewHeight * view.aspect;
  if (!(viewHeight > 0.0f) || !(viewWidth > 0.0f)) return 1.0f;
  // The share of the framed view the region takes along its tighter axis.
  const float share = std::max(region.x / viewWidth, region.y / viewHeight);
  if (!(share > 0.0f) || !std::isfinite(share)) return 1.0f;
  return std::max(1.0f, kRegionShareOfView / share);
}

PlayerZoom Clamped(PlayerZoom z, const FramedView& view, float maxZoom) {
  z.zoom = std::isfinite(z.zoom) ? std::clamp(z.zoom, 1.0f, std::max(1.0f, maxZoom)) : 1.0f;
  // The zoomed view's half size is the framed one's over the zoom; its edge stays inside.
  const float roomY = view.halfHeight * (1.0f - 1.0f / z.zoom);
  const float roomX = roomY * view.aspect;
  z.pan.x = std::isfinite(z.pan.x) ? std::clamp(z.pan.x, -roomX, roomX) : 0.0f;
  z.pan.y = std::isfinite(z.pan.y) ? std::clamp(z.pan.y, -roomY, roomY) : 0.0f;
  return z;
}

PlayerZoom ZoomedAbout(PlayerZoom z, float factor, engine::Vector2 at, const FramedView& view, float maxZoom) {
  const PlayerZoom before = Clamped(z, view, maxZoom);
  PlayerZoom after = before;
  after.zoom = before.zoom * factor;
  after = Clamped(after, view, maxZoom);
  // The world point under `at` is centre + at × half size; keep it by moving the centre by the
  // change of the half size.
  const float h0 = view.halfHeight / before.zoom, h1 = view.halfHeight / after.zoom;
  after.pan.x = before.pan.x + at.x * (h0 - h1) * view.aspect;
  after.pan.y = before.pan.y + at.y * (h0 - h1);
  return Clamped(after, view, maxZoom);
}

PlayerZoom PannedBy(PlayerZoom z, engine::Vector2 pixels, float screenHeight, const FramedView& view, float maxZoom) {
  const PlayerZoom now = Clamped(z, view, maxZoom);
  const float perPixel = WorldPerPixel(now, view, screenHeight);
  PlayerZoom moved = now;
  moved.pan = {now.pan.x - pixels.x * perPixel, now.pan.y - pixels.y * perPixel};
  return Clamped(moved, view, maxZoom);
}

float WorldPerPixel(const PlayerZoom& z, const FramedView& view, float screenHeight) {
  if (!(screenHeight > 0.0f) || !(z.zoom > 0.0f)) return 0.0f;
  return 2.0f * view.halfHeight / (z.zoom * screenHeight);
}

}  // namespace core
