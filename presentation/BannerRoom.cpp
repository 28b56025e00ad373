#include "presentation/BannerRoom.h"

#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "sdk/AdPlacement.h"

namespace presentation {

void BannerRoom::LateUpdate() {
  auto* canvas = gameObject().GetComponent<engine::Canvas>();
  if (!canvas) return;
  // Every canvas asks each frame; the ad screen seldom changes, so copy it only when it has.
  const std::uint64_t changes = sdk::AdScreen::Changes();
  const int width = engine::Screen::width(), height = engine::Screen::height();
  if (!strip_ || strip_->changes != changes || strip_->width != width || strip_->height != height)
    strip_ = Strip{changes, width, height, sdk::BottomBannerPixels(sdk::AdScreen::Current(), width, height)};
  const float scale = canvas->scaleFactor();
  canvas->bottomInset = scale > 0.0f ? strip_->pixels / scale : 0.0f;
}

void BannerRoom::OnDisable() {
  if (auto* canvas = gameObject().GetComponent<engine::Canvas>()) canvas->bottomInset = 0.0f;
}

}  // namespace presentation
