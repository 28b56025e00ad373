#pragma once
// The fill tool: paints a whole region one colour, leaving it in single-colour form (no texture).

#include "engine/Color.h"
#include "engine/Component.h"

namespace paint {

class PaintableMesh;

class FillTool : public engine::Component {
 public:
  engine::Color color = engine::Color::White();

  // Fills the region with `color`; false (nothing changes) when the region is switched off or
  // has no renderer.
  bool Apply(PaintableMesh& target) const;

  const char* TypeName() const override { return "FillTool"; }
};

}  // namespace paint
