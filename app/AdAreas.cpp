/*
 * Works out which parts of the screen banner and MREC ads cover and finds points clear of them for
 * a finger. AdAreas turns the ad screen's current items into rectangles; the two point searches
 * take such a list and share one grid search, differing in the test a point must pass. Nothing is
 * kept between calls, so a caller must fetch new areas when the ads or the screen size change.
 */
#include "app/AdAreas.h"

#include <cmath>
#include <string>

#include "sdk/AdPlacement.h"
#include "sdk/AdScreen.h"

namespace app {

namespace {

// Offset of a span of `size` in `extent` for a slot (start, centre, end).
float Along(int slot, float extent, float size) {
  if (slot == 0) return 0.0f;
  if (slot == 1) return (extent - size) * 0.5f;
  return extent - size;
}

}  // namespace

std::vector<engine::Rect> AdAreas(float screenWidth, float screenHeight) {
  const int width = static_cast<int>(screenWidth), height = static_cast<int>(screenHeight);
  const float pixelsPerDp = sdk::AdDensity(width, height);
  std::vector<engine::Rect> areas;
  for (const sdk::AdOnScreen& item : sdk::AdScreen::Current()) {
    if (item.fullScreen) continue;
    const sdk::AdPlacement at = sdk::PlacementOf(item);
    const bool mrec = item.kind == "mrec";
    // At a density of 2 an MREC is 600 x 500 pixels; on a 1080 x 1920 screen the centre column
    // gives x = 240, the top row y = 1420 and the bottom row y = 0.
    const float w = mrec ? 300.0f * pixelsPerDp : screenWidth;
    const float h = mrec ? 250.0f * pixelsPerDp : sdk::BannerHeightPixels(width, height, item.collapsible);
    // Rows count from the top while the screen's y counts from the bottom.
    areas.push_back({mrec ? Along(static_cast<int>(at.column), screenWidth, w) : 0.0f,
                     screenHeight - h - Along(static_cast<int>(at.row), screenHeight, h), w, h});
  }
  return areas;
}

bool InAnyArea(const std::vector<engine::Rect>& areas, engine::Vector2 point) {
  for (const engine::Rect& area : areas)
    if (area.Contains(point)) return true;
  return false;
}

namespace {

// The grid points over `target` that `usable` accepts, the one nearest its centre (the centre
// itself first).
template <class Usable>
std::optional<engine::Vector2> NearestUsable(const engine::Rect& target, const Usable& usable) {
  if (usable(target.center())) return target.center();
  // Twelve steps give 11 x 11 interior points; the target's edges are left out.
  constexpr int kSteps = 12;
  std::optional<engine::Vector2> best;
  float bestDistance = 0.0f;
  for (int i = 1; i < kSteps; ++i)
    for (int j = 1; j < kSteps; ++j) {
      const engine::Vector2 p{target.x + target.width * static_cast<float>(i) / kSteps,
                              target.y + target.height * static_cast<float>(j) / kSteps};
      const engine::Vector2 d = p - target.center();
      const float distance = d.x * d.x + d.y * d.y;
      // Squared distances order points as real ones do, and on a tie the earlier point stays.
      if (usable(p) && (!best || distance < bestDistance)) {
        best = p;
        bestDistance = distance;
      }
    }
  return best;
}

}  // namespace

std::optional<engine::Vector2> FreePointIn(const engine::Rect& target, const std::vector<engine::Rect>& areas) {
  return NearestUsable(target, [&](engine::Vector2 p) { return !InAnyArea(areas, p); });
}

std::optional<engine::Vector2> FreeStrokeStart(const engine::Rect& target, const std::vector<engine::Rect>& areas,
                                               engine::Vector2 direction, float length) {
  const float norm = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // A zero direction cannot be normalised without dividing by zero, so any free point will do.
  if (norm <= 0.0f) return FreePointIn(target, areas);
  // A quarter of the stroke: direction (3, 4) with length 200 gives (30, 40), so the five samples
  // below run from start to end.
  const engine::Vector2 step{direction.x / norm * length / 4.0f, direction.y / norm * length / 4.0f};
  const auto clear = [&](engine::Vector2 p) {
    for (int k = 0; k <= 4; ++k) {
      const engine::Vector2 q{p.x + step.x * static_cast<float>(k), p.y + step.y * static_cast<float>(k)};
      if (InAnyArea(areas, q) || !target.Contains(q)) return false;
    }
    return true;
  };
  if (std::optional<engine::Vector2> start = NearestUsable(target, clear)) return start;
  // Only the start is known to be clear here, so the stroke may still meet an area; SteerPen lifts
  // the finger when it does.
  return FreePointIn(target, areas);
}

}  // namespace app
