#pragma once
// A drawing phase of a character: the outline phase traces its outlines, the painting phase
// paints its regions. The pen controller runs the current phase once per frame.

#include "engine/Component.h"

class DrawingBase : public engine::Component {
 public:
  bool isCompleted = false;  // kept for content compatibility; no behaviour reads it

  // Prepares the phase when it becomes current.
  virtual void Initilize() {}
  // One frame of the phase.
  virtual void DoUpdate() = 0;
  const char* TypeName() const override { return "DrawingBase"; }
};
