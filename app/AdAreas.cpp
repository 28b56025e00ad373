#include "app/AdAreas.h"

#include <cmath>
#include <string>

#include "monetization/AdsManager.h"
#include "sdk/AdScreen.h"

namespace app {

namespace {

// Where on the screen a view sits: row 0 top, 1 centre, 2 bottom; column 0 left, 1 centre, 2 right.
struct Placement {
  int row = 2;
  int column = 1;
};

// The network's own position value (AdMob's or MAX's numbering) as a placement.
Placement PlacementOf(const sdk::AdOnScreen& item) {
  if (item.network == "max") {
    if (item.position < 0 || item.position > 8) return {};
    return {item.position / 3, item.position % 3};
  }
  switch (static_cast<sdk::AdMobPosition>(item.position)) {
    case sdk::AdMobPosition::Top:
      return {0, 1};
    case sdk::AdMobPosition::Bottom:
      return {2, 1};
    case sdk::AdMobPosition::TopLeft:
      return {0, 0};
    case sdk::AdMobPosition::TopRight:
      return {0, 2};
    case sdk::AdMobPosition::BottomLeft:
      return {2, 0};
    case sdk::AdMobPosition::BottomRight:
      return {2, 2};
    case sdk::AdMobPosition::Center:
      return {1, 1};
  }
  return {};
}

// Offset of a span of `size` in `extent` for a row or column (0 start, 1 centre, 2 end); rows
// count from the top while the screen's y counts from the bottom.
float Along(int slot, float extent, float size) {
  if (slot == 0) return 0.0f;
  if (slot == 1) return (extent - size) * 0.5f;
  return extent - size;
}

}  // namespace

std::vector<engine::Rect> AdAreas(float screenWidth, float screenHeight, float dpi) {
  const AdsManager* ads = AdsManager::Instance.Get();
  const auto bannerHeight = static_cast<float>(ads ? ads->GetBannerHeight() : 100);
  const float pixelsPerDp = dpi / 160.0f;
  std::vector<engine::Rect> areas;
  for (const sdk::AdOnScreen& item : sdk::AdScreen::Current()) {
    if (item.fullScreen) continue;
    const Placement at = PlacementOf(item);
    const bool mrec = item.kind == "mrec";
    const float width = mrec ? 300.0f * pixelsPerDp : screenWidth;
    const float height = mrec ? 250.0f * pixelsPerDp : bannerHeight;
    areas.push_back({mrec ? Along(at.column, screenWidth, width) : 0.0f,
                     screenHeight - height - Along(at.row, screenHeight, height), width, height});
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
  constexpr int kSteps = 12;
  std::optional<engine::Vector2> best;
  float bestDistance = 0.0f;
  for (int i = 1; i < kSteps; ++i)
    for (int j = 1; j < kSteps; ++j) {
      const engine::Vector2 p{target.x + target.width * static_cast<float>(i) / kSteps,
                              target.y + target.height * static_cast<float>(j) / kSteps};
      const engine::Vector2 d = p - target.center();
      const float distance = d.x * d.x + d.y * d.y;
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
  if (norm <= 0.0f) return FreePointIn(target, areas);
  const engine::Vector2 step{direction.x / norm * length / 4.0f, direction.y / norm * length / 4.0f};
  const auto clear = [&](engine::Vector2 p) {
    for (int k = 0; k <= 4; ++k) {
      const engine::Vector2 q{p.x + step.x * static_cast<float>(k), p.y + step.y * static_cast<float>(k)};
      if (InAnyArea(areas, q) || !target.Contains(q)) return false;
    }
    return true;
  };
  if (std::optional<engine::Vector2> start = NearestUsable(target, clear)) return start;
  return FreePointIn(target, areas);
}

}  // namespace app
