#pragma once
// What the drawing code reads of the level it draws — the character, the pen, the camera and the
// painted ratio of the selected region — and how it tells the level flow about the outline
// markers and a finished line. The level flow's controller is one: it fills the fields and
// subscribes to the events; the hub holds the current one (ServiceManager::CurrentLevel).

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Vector.h"

class CameraController;
class Character;
class PenControl;

class LevelContext : public engine::Component {
 public:
  // Set by the scene builder.
  engine::Ref<CameraController> cameraController;
  engine::Ref<PenControl> PenController;
  // The character being coloured, once it is loaded.
  engine::Ref<Character> currentCharacter;
  // The completion ratio of the region being painted, written by the painting phase.
  float maxRatio = 0.0f;

  // The outline's start and end markers move to (cross, circle).
  engine::Event<engine::Vector3, engine::Vector3> markersPlaced;
  // The markers are shown or hidden (cross, circle).
  engine::Event<bool, bool> markersShown;
  // An outline has been traced to its end.
  engine::Event<> lineCompleted;

  const char* TypeName() const override { return "LevelContext"; }
};
