#pragma once
// A collider shaped by a triangle mesh. The game uses its shared mesh as a region's geometry and
// switches it on only while the region is open.

#include <memory>

#include "engine/Component.h"
#include "engine/Renderers.h"

namespace engine {

class MeshCollider : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  const char* TypeName() const override { return "MeshCollider"; }
};

}  // namespace engine
