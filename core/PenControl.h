#pragma once
// The pen controller: holds the current drawing phase and runs it once per frame, switches from
// the outline phase to the painting phase at the first colour pick, and tints the pen and the
// brush with the chosen colour.

#include <vector>

#include "core/PenBodyColor.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderers.h"
#include "paint/SphereBrush.h"

class CalculatorHit;
class DrawingBase;
class PaintColors;
class PenAnimation;

class PenControl : public engine::Component {
 public:
  engine::Ref<PenAnimation> Animations;
  engine::Ref<PaintColors> ColorPainter;
  engine::Ref<engine::GameObject> ColorSfx;
  engine::Ref<engine::GameObject> LineSfx;
  engine::Ref<paint::SphereBrush> PaintSphere;
  std::vector<PenBodyColor> penBodyColors;
  engine::Ref<engine::ParticleSystem> penParticle;
  engine::Ref<CalculatorHit> SmoothPaint;

  // Called by the level manager once it has created the character and wired the pen: makes the
  // outline phase current and initialises it (a mural leaves no phase current).
  void Initialize();
  // Called for every colour pick before the first region is completed: the first makes the
  // painting phase current; later ones only advance the painter to its next region.
  void SwitchToPainting();
  // Resuming a level after its first completed region: the painting phase becomes current as at
  // the first pick, but opens no region (the palette or the resume opens the next one).
  void ResumePainting();
  // Alpha blending restricted to red, green and blue: painting never changes a texel's alpha.
  void ChangeBlendMode();
  // Tints the brush, then every pen part in list order.
  void SetColor(engine::Color c);

  // The phase that runs each frame (empty before Initialize, and for a mural until a colour pick).
  DrawingBase* CurrentDrawing() const { return CurrentDrawing_.Get(); }

  void Update() override;
  const char* TypeName() const override { return "PenControl"; }

 private:
  engine::Ref<DrawingBase> AreaPainter;
  engine::Ref<DrawingBase> CurrentDrawing_;
  engine::Ref<DrawingBase> OutlineDrawer;
  engine::Ref<engine::SpriteRenderer> PenBodyColor_;  // set in the scene; no behaviour uses it
};
