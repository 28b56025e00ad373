#pragma once
// The per-scene controller of the level sequence. It registers itself with the service hub when
// created and holds the current character and the pen controller. The level flow (starting the
// stored level, skip and next steps, panels and markers) grows here with the game loop.

#include "engine/Component.h"
#include "engine/Object.h"

class Character;
class PenControl;

class LevelManager : public engine::Component {
 public:
  engine::Ref<Character> currentCharacter;
  engine::Ref<PenControl> PenController;
  int levelIndex = 1;
  int characterIndex = 0;
  float maxRatio = 0.0f;

  void Awake() override;
  const char* TypeName() const override { return "LevelManager"; }
};
