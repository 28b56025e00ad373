#pragma once
// The painting phase's helpers around the region being painted: "Undo" takes back the last
// stroke; "Colour" opens the palette again for the region (its paint then kept or cleared, as
// the player picks); and when the coverage has not risen for kStallSeconds while short of the
// threshold, the region's unpainted patches pulse and "Find" glides the pen to the largest.
// Each control shows only while it can be used. A player who uses none of them paints exactly
// as without them; the stall hint can be switched off in the settings.

#include <memory>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "paint/UnpaintedPatches.h"

class PaintArea;
class PaintColors;
class UIManager;

class PaintingAids : public engine::Component {
 public:
  static constexpr float kStallSeconds = 3.0f;
  // Once a second the patches brighten and fade.
  static constexpr float kPulsePeriod = 1.2f;

  // Set by the scene builder.
  engine::Ref<UIManager> ui;
  engine::Ref<engine::Button> UndoBtn;
  engine::Ref<engine::Button> FindBtn;
  engine::Ref<engine::Button> ColourBtn;

  // The controls' actions.
  void Undo();
  void Find();
  void ChangeColour();

  // The stall hint is showing: the patches pulse and "Find" is up.
  bool Hinting() const { return static_cast<bool>(pulse_); }
  // The patches the hint shows (empty while it does not).
  const paint::UnpaintedPatches& patches() const { return patches_; }
  // Seconds of painting without the coverage rising.
  float stalledFor() const { return stall_; }

  void Update() override;
  void OnDisable() override;
  const char* TypeName() const override { return "PaintingAids"; }

 private:
  // The painter when a region is being painted with the palette and screens shut; else nullptr.
  PaintColors* PaintingNow() const;
  void ShowHint(PaintArea& area);
  void HideHint();
  void Show(engine::Ref<engine::Button>& button, bool value);

  engine::Ref<PaintArea> watched_;
  float lastRatio_ = 0.0f;
  float stall_ = 0.0f;
  float pulseTime_ = 0.0f;
  paint::UnpaintedPatches patches_;
  engine::Ref<engine::GameObject> pulse_;
};
