#pragma once
// The root component of a loaded character: it owns the outline phase and the painting phase
// and starts the right one when it is created. A mural has no outline phase.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Renderers.h"
#include "engine/Routine.h"

class DrawOutline;
class PaintColors;
class VisibilityChecker;

class Character : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  engine::Ref<VisibilityChecker> _visibilityCheckers;
  bool isMural = false;
  engine::Ref<DrawOutline> outlines;
  engine::Ref<PaintColors> paintAreas;

  // Activates the outline phase's object (when there is one).
  void StartOutline();
  // Activates the painting phase's object.
  void StartPainting();
  // Murals only: at the end of the creating frame, pauses the pen and starts painting.
  engine::Routine StartPaint();

  void OnEnable() override;
  void Start() override;
  const char* TypeName() const override { return "Character"; }
};
