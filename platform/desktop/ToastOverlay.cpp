#include "desktop/ToastOverlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/SceneDrawer.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/HierarchyWalk.h"
#include "engine/Scene.h"

namespace desktop {

namespace {

// The screen rectangles (pixels, origin bottom-left) of the controls shown now: every active
// button and slider under a shown canvas.
std::vector<engine::Rect> ControlsOnScreen() {
  std::vector<engine::Rect> controls;
  if (!engine::Engine::HasCurrent()) return controls;
  for (engine::Scene* scene : engine::Engine::Current().loadedScenes())
    for (engine::GameObject* root : scene->GetRootGameObjects())
      engine::WalkHierarchy(*root, [&](const engine::GameObject& go) {
        if (!go.activeInHierarchy()) return engine::WalkStep::Skip;
        const auto* button = go.GetComponent<engine::Button>();
        const auto* slider = go.GetComponent<engine::Slider>();
        const auto* rect = go.GetComponent<engine::RectTransform>();
        const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
        if (((button && button->enabled()) || (slider && slider->enabled())) && canvas &&
            canvas->isActiveAndEnabled()) {
          const engine::Rect r = rect->CanvasRect();
          const float k = canvas->scaleFactor();
          controls.push_back({r.x * k, r.y * k, r.width * k, r.height * k});
        }
        return engine::WalkStep::Into;
      });
  return controls;
}

// How much of the box the controls cover, in square pixels.
float CoveredArea(const engine::Rect& box, const std::vector<engine::Rect>& controls) {
  float area = 0.0f;
  for (const engine::Rect& c : controls) {
    const float w = std::min(box.x + box.width, c.x + c.width) - std::max(box.x, c.x);
    const float h = std::min(box.y + box.height, c.y + c.height) - std::max(box.y, c.y);
    if (w > 0.0f && h > 0.0f) area += w * h;
  }
  return area;
}

}  // namespace

float ToastOverlay::PlaceBox(engine::Vector2 size, int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // A little room between the toast and a control, so it does not seem to sit on it.
  const float gap = std::max(4.0f, std::min(w, h) * 0.01f);
  const std::vector<engine::Rect> controls = ControlsOnScreen();
  const auto covered = [&](float y) {
    return CoveredArea({(w - size.x) * 0.5f - gap, y - gap, size.x + 2.0f * gap, size.y + 2.0f * gap}, controls);
  };
  if (boxY_ && covered(*boxY_) == 0.0f) return *boxY_;
  // Up from the bottom centre (below it are the banners), the first height that covers nothing;
  // where every height covers something, the one that covers least.
  const float bottom = h * 0.1f;
  const float step = std::max(2.0f, h * 0.01f);
  float best = bottom;
  float bestArea = covered(bottom);
  for (float y = bottom + step; bestArea > 0.0f && y + size.y <= h; y += step) {
    const float area = covered(y);
    if (area < bestArea) {
      best = y;
      bestArea = area;
    }
  }
  return best;
}

void ToastOverlay::Draw(SceneDrawer& drawer, int width, int height, std::uint32_t nowMs) {
  if (current_ && static_cast<double>(nowMs - startMs_) >= current_->seconds() * 1000.0) current_.reset();
  if (!current_) {
    current_ = android::ToastQueue::Take();
    if (!current_) return;
    boxY_.reset();
    startMs_ = nowMs;
    ++shown_;
  }
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float px = std::max(16.0f, std::min(w, h) * 0.04f);
  const float pad = px * 0.8f;
  const int wrap = static_cast<int>(w * 0.8f - 2.0f * pad);
  const TextCache::Rendered text = drawer.texts().Get(current_->text, static_cast<int>(std::lround(px)), false, wrap);
  const float textW = text.texture ? static_cast<float>(text.width) : px;
  const float textH = text.texture ? static_cast<float>(text.height) : px;
  const engine::Vector2 size{textW + 2.0f * pad, textH + pad};
  boxY_ = PlaceBox(size, width, height);
  const engine::Rect box{(w - textW) * 0.5f - pad, *boxY_, size.x, size.y};

  // Android fades a toast out at its end; so do we, over the last quarter second.
  const double left = current_->seconds() * 1000.0 - static_cast<double>(nowMs - startMs_);
  const float fade = static_cast<float>(std::clamp(left / 250.0, 0.0, 1.0));
  Painter& painter = drawer.painter();
  std::vector<SDL_Vertex> vertices;
  Painter::AppendSoftRoundedRect(vertices, box, box.height * 0.5f, 1.5f,
                                 Painter::ToSdlColor({0.13f, 0.13f, 0.13f, 0.92f * fade}),
                                 [&painter](engine::Vector2 p) { return painter.ToSdl(p); });
  painter.Geometry(vertices, nullptr);
  drawer.GuiLabel({box.x + pad, box.y + pad * 0.5f, textW, textH}, current_->text, px, {1.0f, 1.0f, 1.0f, fade},
                  engine::TextAnchor::MiddleCenter);
}

}  // namespace desktop
