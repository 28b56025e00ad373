/*
 * Shows queued toasts one after another. Each Draw first retires a toast whose time is up, takes
 * the next from the queue if none is current, then sizes a box around the cached text and draws
 * box and label with a shared fade. The start time is that of the first Draw showing the toast, so
 * waiting in the queue costs it nothing.
 */
#include "desktop/ToastOverlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/SceneDrawer.h"

namespace desktop {

void ToastOverlay::Draw(SceneDrawer& drawer, int width, int height, std::uint32_t nowMs) {
  // The unsigned difference stays right when the clock wraps: start 4294967290 and now 10 give 16
  // ms.
  if (current_ && static_cast<double>(nowMs - startMs_) >= current_->seconds() * 1000.0) current_.reset();
  if (!current_) {
    current_ = android::ToastQueue::Take();
    if (!current_) return;
    startMs_ = nowMs;
    ++shown_;
  }
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float px = std::max(16.0f, std::min(w, h) * 0.04f);
  const float pad = px * 0.8f;
  // At 1280×720, px is 28.8 and pad 23.04, so lines wrap at 977 pixels.
  const int wrap = static_cast<int>(w * 0.8f - 2.0f * pad);
  const TextCache::Rendered text = drawer.texts().Get(current_->text, static_cast<int>(std::lround(px)), false, wrap);
  const float textW = text.texture ? static_cast<float>(text.width) : px;
  const float textH = text.texture ? static_cast<float>(text.height) : px;
  const engine::Rect box{(w - textW) * 0.5f - pad, h * 0.1f, textW + 2.0f * pad, textH + pad};

  // Android fades a toast out at its end; so do we, over the last quarter second.
  const double left = current_->seconds() * 1000.0 - static_cast<double>(nowMs - startMs_);
  // With 100 ms left the fade is 0.4; before the last 250 ms it is held at 1.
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
