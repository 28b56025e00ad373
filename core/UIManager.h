#pragma once
// The per-scene UI controller (palette, completion, scene reloads). It registers itself with the
// service hub when created; the palette and completion flow grow here with the game loop.

#include "engine/Component.h"

class UIManager : public engine::Component {
 public:
  void Awake() override;
  const char* TypeName() const override { return "UIManager"; }
};
