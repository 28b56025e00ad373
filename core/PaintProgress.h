#pragma once
// What the player sees of their progress while colouring: a thin bar filling toward the region's
// threshold while it is painted, and in a mural the tiles done out of all ("3 / 25").

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Object.h"

// Shows `bar` (its `fill` a horizontally filled image) while a region is being painted, filled
// as far as the coverage watch found the region toward its threshold; never when the player has
// switched it off in the settings.
class PaintProgressBar : public engine::Component {
 public:
  engine::Ref<engine::GameObject> bar;
  engine::Ref<engine::Image> fill;

  void LateUpdate() override;
  const char* TypeName() const override { return "PaintProgressBar"; }
};

// "done / all" of a mural's tiles on `text`, hidden for a character level.
class MuralTileCount : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

  void LateUpdate() override;
  const char* TypeName() const override { return "MuralTileCount"; }
};
