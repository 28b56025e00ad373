#pragma once
// The player's zoom and pan on top of the game camera's framing, as pure arithmetic: a zoom about
// a screen point keeps the world point under it in place, a pan makes the picture follow the
// pointer, and both stay within limits (never wider than the framing, never past it, never
// closer than lets the smallest region fill a third of the view).

#include "engine/Vector.h"

namespace core {

struct PlayerZoom {
  float zoom = 1.0f;      // 1: the camera's framing; 2: things look twice as large
  engine::Vector2 pan{};  // the view's centre off the camera's, in world units
  bool IsFit() const { return zoom == 1.0f && pan.x == 0.0f && pan.y == 0.0f; }
};

// The view the game camera gives: half its height in world units and its width over height.
struct FramedView {
  float halfHeight = 1.0f;
  float aspect = 1.0f;
};

// The closest zoom at which a region of world size `region` (width, height) fills a third of
// the view across or up; at least 1.
float MaxPlayerZoom(engine::Vector2 region, const FramedView& view);

// `z` brought within limits: zoom in [1, maxZoom], the zoomed view inside the framed one.
PlayerZoom Clamped(PlayerZoom z, const FramedView& view, float maxZoom);

// Zooms by `factor` about the screen point `at` (each axis -1 at the left/bottom edge to 1 at the
// right/top), keeping the world point under it fixed where the limits allow.
PlayerZoom ZoomedAbout(PlayerZoom z, float factor, engine::Vector2 at, const FramedView& view, float maxZoom);

// Pans so that the picture follows a pointer moved by `pixels` on a screen `screenHeight` high.
PlayerZoom PannedBy(PlayerZoom z, engine::Vector2 pixels, float screenHeight, const FramedView& view, float maxZoom);

// World units per screen pixel at zoom `z`: what a drag of one pixel moves the pen by.
float WorldPerPixel(const PlayerZoom& z, const FramedView& view, float screenHeight);

}  // namespace core
