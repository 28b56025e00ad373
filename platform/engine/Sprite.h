#pragma once
// A picture: a named texture region with its pixel size, pixels per world unit and pivot. The
// desktop backend resolves the texture name to an image file.

#include <memory>
#include <string>

#include "engine/Vector.h"

namespace engine {

struct Sprite {
  std::string texture;  // resource name of the picture
  Vector2 pixelSize{100.0f, 100.0f};
  float pixelsPerUnit = 100.0f;
  Vector2 pivot{0.5f, 0.5f};

  Vector2 worldSize() const { return pixelSize / pixelsPerUnit; }
  static std::shared_ptr<Sprite> Make(std::string texture, Vector2 pixelSize, float pixelsPerUnit = 100.0f) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->pixelSize = pixelSize;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
  }
};

}  // namespace engine
