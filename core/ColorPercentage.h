#pragma once
// How much of the current region carries the selected colour, between 0 and 1.

#include "engine/Component.h"

namespace paint {
class ColorCounter;
}

class ColorPercentage : public engine::Component {
 public:
  int coloredArea = 0;
  int TotalPaintArea = 0;

  // 0 without a loaded character; otherwise the selected region's share in the selected colour.
  float Ratio() const;
  // The selected region's counted texels, also kept in TotalPaintArea; not used by the game.
  int Total();
  // Texels of the selected colour counted since UpdateSolid; not used by the game.
  int Solid() const;
  // Remembers the current count of the selected colour in coloredArea; not used by the game.
  void UpdateSolid();
  const char* TypeName() const override { return "ColorPercentage"; }

 private:
  // The selected region's counter, counting the selected colour; nullptr without a loaded
  // character, a UI manager or a region.
  static paint::ColorCounter* SelectedCounter();
};
