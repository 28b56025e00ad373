#pragma once
// The painting phase: the pen paints the character's regions one after another. Its frame and
// region sequence are provided by the area painter.

#include "core/DrawingBase.h"

class PaintColors : public DrawingBase {
 public:
  // Goes on to the next region.
  virtual void LoadArea() = 0;
  const char* TypeName() const override { return "PaintColors"; }
};
