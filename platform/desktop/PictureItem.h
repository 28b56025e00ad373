#pragma once
// One world renderer of a picture as plain data, taken from the scene at one moment: what it
// draws, where (its local-to-world map as an affine frame) and in which order. A list of them can
// be drawn later, after the scene moved on, or from a recorded past state.

#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Renderers.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Vector.h"

namespace engine {
class GameObject;
}

namespace desktop {

struct PictureItem {
  enum class Kind { Sprite, Mesh };
  Kind kind = Kind::Mesh;
  int sortingOrder = 0;
  // The renderer's local-to-world map: the world point of the local origin and the world images
  // of the three unit axes.
  engine::Vector3 origin{};
  engine::Vector3 axisX{1.0f, 0.0f, 0.0f};
  engine::Vector3 axisY{0.0f, 1.0f, 0.0f};
  engine::Vector3 axisZ{0.0f, 0.0f, 1.0f};
  engine::Color color = engine::Color::White();  // the sprite's colour or the mesh's material colour
  bool flipX = false;
  std::shared_ptr<engine::Sprite> sprite;
  std::shared_ptr<const engine::Mesh> mesh;
  std::shared_ptr<engine::Texture2D> texture;  // a mesh's paint texture, or none
  const void* source = nullptr;                // the renderer it was taken from (its identity only)

  engine::Vector3 ToWorld(engine::Vector3 local) const {
    return {origin.x + axisX.x * local.x + axisY.x * local.y + axisZ.x * local.z,
            origin.y + axisX.y * local.x + axisY.y * local.y + axisZ.y * local.z,
            origin.z + axisX.z * local.x + axisY.z * local.y + axisZ.z * local.z};
  }
};

// The renderers under `root` that are shown now (active, enabled, with something to draw), in
// the order they are drawn. Meshes and textures are shared with the scene, not copied.
std::vector<PictureItem> PictureItemsUnder(const engine::GameObject& root);

}  // namespace desktop
