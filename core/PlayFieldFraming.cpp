#include "core/PlayFieldFraming.h"

#include <algorithm>
#include <cmath>

float FittingOrthoSize(const engine::Bounds& drawing, float viewCentreX, int width, int height, FieldMargins margins) {
  const float h = static_cast<float>(std::max(1, height));
  const float w = static_cast<float>(std::max(1, width));
  // A band squeezed to nothing still frames the picture somewhere.
  const float free = std::max(h * 0.25f, h - margins.top - margins.bottom);
  const float tall = 2.0f * drawing.extents.y;
  const float reach = std::max(std::fabs(drawing.max().x - viewCentreX), std::fabs(drawing.min().x - viewCentreX));
  // Pixels per unit = h / (2 ortho): the height must fit the band, the reach half the width.
  return std::max(tall * h / (2.0f * free), reach * h / w);
}

float BandOffset(float ortho, int height, FieldMargins margins) {
  const float h = static_cast<float>(std::max(1, height));
  return (margins.bottom - margins.top) * 0.5f * (2.0f * ortho / h);
}
