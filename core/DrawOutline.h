#pragma once
// The outline phase: the pen traces the character's outlines one after another. Its frame
// (DoUpdate) is provided by the outline tracer.

#include "core/DrawingBase.h"

class DrawOutline : public DrawingBase {
 public:
  const char* TypeName() const override { return "DrawOutline"; }
};
