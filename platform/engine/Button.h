#pragma once
// A pressable UI control: raises onClick when clicked while interactable.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/EventSystem.h"

namespace engine {

class Button : public Component, public IPointerClickHandler {
 public:
  bool interactable = true;
  Event<> onClick;

  void OnPointerClick(const PointerEventData& data) override;
  const char* TypeName() const override { return "Button"; }
};

// A slider's value between its bounds; raises onValueChanged when the value changes.
class Slider : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamps (and rounds for whole numbers) and raises onValueChanged when it changed.
  void SetValue(float v);
  // The value as a fraction of the range, for drawing the fill.
  float normalizedValue() const;
  const char* TypeName() const override { return "Slider"; }

 private:
  float value_ = 0.0f;
};

}  // namespace engine
