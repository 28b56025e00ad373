#pragma once
// The parts of the screen the banner and MREC views now cover, in the engine's screen pixels
// (origin bottom-left), so the bot keeps its finger off them: a tap there would be a click on the
// ad. What is up, and where, comes from the ad screen; sizes and positions from the SDK layer's
// placement rules, the same the window draws with. A banner is a strip across the whole width at
// its position (top, centre or bottom), since an adaptive one is as wide as the screen; an MREC is
// 300 x 250 dp at its position.

#include <optional>
#include <vector>

#include "engine/RectTransform.h"
#include "engine/Vector.h"

namespace app {

std::vector<engine::Rect> AdAreas(float screenWidth, float screenHeight);

bool InAnyArea(const std::vector<engine::Rect>& areas, engine::Vector2 point);

// A point of `target` outside every area: its centre when that is free, else the free point of a
// grid over it nearest the centre; nothing when the areas cover it all.
std::optional<engine::Vector2> FreePointIn(const engine::Rect& target, const std::vector<engine::Rect>& areas);

// Where a stroke of `length` pixels in `direction` may start inside `target` and stay clear of
// every area: the centre when that works, else the nearest such point of a grid; else what
// FreePointIn gives.
std::optional<engine::Vector2> FreeStrokeStart(const engine::Rect& target, const std::vector<engine::Rect>& areas,
                                               engine::Vector2 direction, float length);

}  // namespace app
