#pragma once
// World renderers as plain data the backend draws: sprites and triangle meshes. Both report
// world bounds for visibility tests and sort by sortingOrder (higher draws on top).

#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Vector.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  int sortingOrder = 0;
  bool flipX = false;

  // World bounds of the sprite at the object's position and scale.
  Bounds bounds() const;
  const char* TypeName() const override { return "SpriteRenderer"; }
};

struct Mesh {
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<int> triangles;  // three indices per triangle
  // Local-space bounds of the vertices.
  Bounds LocalBounds() const;
};

class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  Color materialColor = Color::White();
  // Optional texture multiplied by the material colour; painting fills it.
  std::shared_ptr<Texture2D> texture;
  int sortingOrder = 0;

  Bounds bounds() const;
  const char* TypeName() const override { return "MeshRenderer"; }
};

}  // namespace engine
