#pragma once
// Keeps a canvas's bottom edge clear of an ad banner showing at the bottom of the screen: the
// canvas's bottom inset follows the banner's height each frame, so the controls anchored to the
// bottom (the palette, the hints, the panels' buttons) move up above the strip and come back
// down when it goes (under a full-screen ad, the no-internet popup).

#include "engine/Component.h"

namespace presentation {

class BannerRoom : public engine::Component {
 public:
  void LateUpdate() override;
  void OnDisable() override;
  const char* TypeName() const override { return "BannerRoom"; }
};

}  // namespace presentation
