#include "presentation/BannerRoom.h"

#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "sdk/AdPlacement.h"

namespace presentation {

void BannerRoom::LateUpdate() {
  auto* canvas = gameObject().GetComponent<engine::Canvas>();
  if (!canvas) return;
  const float pixels =
      sdk::BottomBannerPixels(sdk::AdScreen::Current(), engine::Screen::width(), engine::Screen::height());
  const float scale = canvas->scaleFactor();
  canvas->bottomInset = scale > 0.0f ? pixels / scale : 0.0f;
}

void BannerRoom::OnDisable() {
  if (auto* canvas = gameObject().GetComponent<engine::Canvas>()) canvas->bottomInset = 0.0f;
}

}  // namespace presentation
