#pragma once
// Keeps a canvas's bottom edge clear of an ad banner showing at the bottom of the screen: the
// canvas's bottom inset follows the banner's height each frame, so the controls anchored to the
// bottom (the palette, the hints, the panels' buttons) move up above the strip and come back
// down when it goes (under a full-screen ad, the no-internet popup).

#include <cstdint>
#include <optional>

#include "engine/Component.h"

namespace presentation {

class BannerRoom : public engine::Component {
 public:
  void LateUpdate() override;
  void OnDisable() override;
  const char* TypeName() const override { return "BannerRoom"; }

 private:
  // The strip's height as last worked out, and for which ad screen and screen size.
  struct Strip {
    std::uint64_t changes = 0;
    int width = 0, height = 0;
    float pixels = 0.0f;
  };
  std::optional<Strip> strip_;
};

}  // namespace presentation
