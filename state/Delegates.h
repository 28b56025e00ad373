#pragma once
// The game's static notifications. Subscribers add themselves when enabled and remove
// themselves when disabled; raising one with no subscriber does nothing.

#include "engine/Event.h"
#include "engine/Vector.h"

class Delegates {
 public:
  // Raised by the Constants setters; heard by the sound manager.
  static engine::Event<>& musicOnOff();
  static engine::Event<>& sfxOnOff();
  static engine::Event<>& hapticsOnOff();
  // Raised by the outline phase with the camera point of the next outline; heard by the camera.
  static engine::Event<engine::Vector2>& cameraMovement();
  // Declared for pen badges; nothing raises it.
  static engine::Event<>& changePenStatus();
};
