#pragma once
// An invisible touch area over the play field: measures whether a finger is down on it and a
// smoothed per-frame drag vector in world units, and hands both to the hub as the player's
// stroke (ServiceManager::stroke), which the painting phase steers the pen by.

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Object.h"
#include "engine/Vector.h"

class SwipePad : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::Camera> inputCamera;
  float lerpFactor = 0.3f;
  float maxOutputLimit = 5.0f;  // not used
  float maxOutputValue = 0.0f;  // not used

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;
  void Update() override;
  const char* TypeName() const override { return "SwipePad"; }

 private:
  engine::Vector2 PointerWorld() const;
  engine::Vector2 DesiredOutput{};
  engine::Vector2 oldPosition{};
  engine::Vector2 worldPosition{};
  engine::Vector2 temp{};  // not used
};
