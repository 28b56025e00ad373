/*
 * Filters input before raising events: a click needs a usable button, a slider value must differ
 * from the stored one.
 */
#include "engine/Button.h"

#include <cmath>

#include "engine/Mathf.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

void Slider::SetValue(float v) {
  float c = Mathf::Clamp(v, minValue, maxValue);
  if (wholeNumbers) c = std::round(c);
  if (c == value_) return;
  // Stored before the event, so listeners reading value() see the new one.
  value_ = c;
  onValueChanged.Invoke(c);
}

float Slider::normalizedValue() const { return Mathf::InverseLerp(minValue, maxValue, value_); }

}  // namespace engine
