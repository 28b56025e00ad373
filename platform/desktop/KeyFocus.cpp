/*
 * Finds the buttons a click could press, orders them for Tab, and draws a ring around the focused
 * one. Reachable walks the loaded scenes, keeps what CanReach accepts and sorts it into rows; Move
 * steps through that fresh list. Only the focused button is remembered between calls, so Current
 * tests it again before handing it out, and Draw goes through Current. Rectangles are in engine
 * screen pixels with y growing upwards.
 */
#include "desktop/KeyFocus.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "desktop/Painter.h"
#include "desktop/SceneDrawer.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/HierarchyWalk.h"
#include "engine/Scene.h"

namespace desktop {

using engine::Rect;
using engine::Vector2;

namespace {

// The ring: a bright band between two dark ones, so it shows on light and on dark ground.
constexpr engine::Color kRingDark{0.08f, 0.08f, 0.12f, 0.92f};
constexpr engine::Color kRingBright{1.0f, 0.80f, 0.08f, 1.0f};
constexpr int kCornerSteps = 8;
// Each corner has both of its end points: 4 * (8 + 1) = 36.
constexpr std::size_t kOutlinePoints = std::size_t{4} * (kCornerSteps + 1);

// Keeps the rectangle with its button so that sorting need not work it out again.
struct Placed {
  engine::Button* button;
  Rect rect;
};

// Rows from the top of the screen, each left to right: a control joins the row of the one above
// it in the order when its middle lies within that one's height.
void SortInReadingOrder(std::vector<Placed>& placed) {
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.rect.center().y > b.rect.center().y; });
  // A row is measured from its first, highest control and does not chain. With a first control 100
  // high centred at y 800, one at 760 joins (40 <= 50), while one at 740 starts the next row (60 >
  // 50), though it is only 20 below its neighbour.
  for (std::size_t row = 0; row < placed.size();) {
    // This refers to a slot, not to a control, so it is read only before the sort below moves the
    // row's elements.
    const Rect& first = placed[row].rect;
    std::size_t end = row + 1;
    while (end < placed.size() && first.center().y - placed[end].rect.center().y <= first.height * 0.5f) ++end;
    std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(row),
                     placed.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Placed& a, const Placed& b) { return a.rect.center().x < b.rect.center().x; });
    row = end;
  }
}

// The outline of a rounded rectangle, a fixed number of points per corner, counter-clockwise from
// the right edge's top.
std::vector<Vector2> RoundedOutline(const Rect& r, float radius) {
  // A negative radius becomes 0, which gives square corners; DrawBand relies on this when the band
  // is wider than its outer radius.
  radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
  // Top right, top left, bottom left, bottom right: the order in which the angle below sweeps its
  // quarters.
  const Vector2 centres[4] = {{r.x + r.width - radius, r.y + r.height - radius},
                              {r.x + radius, r.y + r.height - radius},
                              {r.x + radius, r.y + radius},
                              {r.x + r.width - radius, r.y + radius}};
  constexpr float kQuarter = 1.57079632679f;
  std::vector<Vector2> points;
  points.reserve(kOutlinePoints);
  for (int corner = 0; corner < 4; ++corner)
    for (int i = 0; i <= kCornerSteps; ++i) {
      // Corner 1 with i = 4 gives 1.5 quarters, or 135 degrees, the middle of the top left curve.
      // The straight sides come from joining one corner's last point to the next one's first.
      const float a = kQuarter * (static_cast<float>(corner) + static_cast<float>(i) / kCornerSteps);
      points.push_back(centres[corner] + Vector2{std::cos(a), std::sin(a)} * radius);
    }
  return points;
}

// A band `width` wide just inside the rounded rectangle `outer`.
void DrawBand(Painter& painter, const Rect& outer, float radius, float width, engine::Color color) {
  const Rect inner{outer.x + width, outer.y + width, outer.width - 2.0f * width, outer.height - 2.0f * width};
  if (inner.width <= 0.0f || inner.height <= 0.0f) return;
  // Both outlines have the same number of points, so equal indices face each other across the
  // band.
  const std::vector<Vector2> out = RoundedOutline(outer, radius), in = RoundedOutline(inner, radius - width);
  const SDL_Color c = Painter::ToSdlColor(color);
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  const int n = static_cast<int>(out.size());
  for (int i = 0; i < n; ++i) {
    vertices.push_back({painter.ToSdl(out[static_cast<std::size_t>(i)]), c, {0.0f, 0.0f}});
    vertices.push_back({painter.ToSdl(in[static_cast<std::size_t>(i)]), c, {0.0f, 0.0f}});
    // Even vertices are outer, odd ones inner. The modulo closes the ring: with 36 points, i = 35
    // gives a = 70 and b = 0.
    const int a = 2 * i, b = 2 * ((i + 1) % n);
    indices.insert(indices.end(), {a, a + 1, b, b, a + 1, b + 1});
  }
  painter.Geometry(vertices, nullptr, &indices);
}

// Decides only how round the ring's corners are.
bool RoundArt(const engine::Button& button) {
  const auto* image = button.gameObject().GetComponent<engine::Image>();
  return image && image->sprite && image->sprite->texture == "button_round";
}

}  // namespace

// Scales the canvas rectangle to screen pixels. Without a rectangle or a canvas the result is
// empty, which CanReach turns down for having no size.
Rect KeyFocus::ScreenRect(const engine::Button& button) {
  const auto* rt = button.gameObject().GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!rt || !canvas) return {};
  const float scale = canvas->scaleFactor();
  const Rect r = rt->CanvasRect();
  return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

// The simple state checks come first and the hit test last. Only the middle of the button counts,
// so one that is partly covered stays reachable while its middle is free.
bool KeyFocus::CanReach(engine::Engine& engine, const engine::Button& button, Vector2 screen, const Covered& covered) {
  if (!button.interactable || !button.isActiveAndEnabled() || button.IsMarkedForDestruction() ||
      button.gameObject().IsMarkedForDestruction() || !engine.ui().enabled)
    return false;
  const Rect r = ScreenRect(button);
  if (r.width <= 0.0f || r.height <= 0.0f) return false;
  // A control drawn see-through is not there for the eye (one fading in or out).
  if (const auto* graphic = button.gameObject().GetComponent<engine::Graphic>(); graphic && graphic->color.a <= 0.05f)
    return false;
  const Vector2 middle = r.center();
  if (middle.x < 0.0f || middle.y < 0.0f || middle.x > screen.x || middle.y > screen.y) return false;
  if (covered && covered(middle)) return false;
  // Anything lying over the middle that takes the click itself makes the target a different
  // object, and the button is refused.
  return engine.ui().ClickTargetAt(middle) == &button.gameObject();
}

std::vector<engine::Button*> KeyFocus::Reachable(engine::Engine& engine, Vector2 screen, const Covered& covered) {
  std::vector<Placed> placed;
  for (engine::Scene* scene : engine.loadedScenes())
    for (engine::GameObject* root : scene->GetRootGameObjects())
      engine::WalkHierarchy(*root, [&](engine::GameObject& go) {
        // Nothing below an inactive object can be active, so its whole branch is left out.
        if (!go.activeInHierarchy()) return engine::WalkStep::Skip;
        if (auto* button = go.GetComponent<engine::Button>(); button && CanReach(engine, *button, screen, covered))
          placed.push_back({button, ScreenRect(*button)});
        return engine::WalkStep::Into;
      });
  SortInReadingOrder(placed);
  std::vector<engine::Button*> out;
  out.reserve(placed.size());
  for (const Placed& p : placed) out.push_back(p.button);
  return out;
}

void KeyFocus::Move(engine::Engine& engine, Vector2 screen, const Covered& covered, int step) {
  const std::vector<engine::Button*> order = Reachable(engine, screen, covered);
  if (order.empty()) {
    focused_.Reset();
    return;
  }
  // Signed, because a step back from the first button goes through -1.
  const auto n = static_cast<std::ptrdiff_t>(order.size());
  const auto at = std::find(order.begin(), order.end(), focused_.Get());
  std::ptrdiff_t next = 0;
  // The end means there was no focus or its button is no longer in the list. Otherwise the double
  // modulo keeps the index in range: among 5 buttons, a step of -1 from index 0 gives (-1 + 5) % 5
  // = 4.
  if (at == order.end())
    next = step >= 0 ? 0 : n - 1;
  else
    next = ((at - order.begin() + step) % n + n) % n;
  focused_ = order[static_cast<std::size_t>(next)];
}

// Asking also changes state: a button that fails the test loses the focus for good and does not
// regain it when it becomes reachable again.
engine::Button* KeyFocus::Current(engine::Engine& engine, Vector2 screen, const Covered& covered) {
  engine::Button* button = focused_.Get();
  if (button && !CanReach(engine, *button, screen, covered)) button = nullptr;
  if (!button) focused_.Reset();
  return button;
}

void KeyFocus::Draw(engine::Engine& engine, SceneDrawer& drawer, const Covered& covered) {
  if (!focused_) return;
  Painter& painter = drawer.painter();
  const Vector2 screen{static_cast<float>(painter.width()), static_cast<float>(painter.height())};
  const engine::Button* button = Current(engine, screen, covered);
  if (!button) return;
  // Around what shows of the button: its picture may keep a narrower shape than its box.
  Rect r = ScreenRect(*button);
  if (const auto* image = button->gameObject().GetComponent<engine::Image>()) r = drawer.DrawnArea(*image, r);
  // The ring scales with the screen's shorter side. At 1080 by 1920 a band is 4.32 pixels and the
  // ring 17.28 wide, with its outer edge 21.6 from the button.
  const float band = std::max(1.5f, std::min(screen.x, screen.y) * 0.004f);
  const float gap = band, width = 4.0f * band;
  const Rect outer{r.x - gap - width, r.y - gap - width, r.width + 2.0f * (gap + width),
                   r.height + 2.0f * (gap + width)};
  // Adding the gap and the width keeps the ring's corners concentric with the button's.
  const float radius =
      (RoundArt(*button) ? std::min(r.width, r.height) * 0.5f : std::min(r.width, r.height) * 0.28f) + gap + width;
  // The dark band is laid down at full width first; the bright one then covers its middle half,
  // leaving one band of dark on either side.
  DrawBand(painter, outer, radius, width, kRingDark);
  DrawBand(painter, Rect{outer.x + band, outer.y + band, outer.width - 2.0f * band, outer.height - 2.0f * band},
           radius - band, 2.0f * band, kRingBright);
}

}  // namespace desktop
