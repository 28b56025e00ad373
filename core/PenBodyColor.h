#pragma once
// One tintable part group of the pen: the sprites that take the pen's colour.

#include <vector>

#include "engine/Object.h"
#include "engine/Renderers.h"

struct PenBodyColor {
  std::vector<engine::Ref<engine::SpriteRenderer>> penBodyParts;
};
