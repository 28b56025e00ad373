#pragma once
// One paintable region of a character: a flat mesh with a paint texture, the colours offered for
// it, a coverage threshold, a pulsing hint and a completion particle. On its first frame it sizes
// its paint texture from the device profile.

#include <memory>
#include <optional>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/MeshCollider.h"
#include "engine/Object.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "paint/FillTool.h"
#include "paint/PaintableMesh.h"

class PaintArea : public engine::Component {
 public:
  // Set by the content loader.
  engine::Ref<engine::MeshCollider> Collider;
  std::vector<engine::Color> colors;
  engine::Ref<engine::GameObject> Indication;
  // The picked colour's symbol on the hint (hidden until MarkIndication shows it).
  engine::Ref<engine::SpriteRenderer> IndicationSymbol;
  float maxRatio = 0.0f;  // 0: the default threshold
  engine::Ref<engine::Transform> MidPoint;
  engine::Event<> onComplete;
  engine::Ref<paint::PaintableMesh> paintable;
  engine::Ref<paint::FillTool> paintFill;
  // Cached on the first frame.
  std::shared_ptr<const engine::Template> particle;
  std::shared_ptr<engine::Mesh> mesh;
  engine::Ref<engine::MeshRenderer> meshRenderer;

  // The paint texture (the paintable mesh carries its size) and its colour counter.
  paint::PaintableMesh* paintableMeshTexture() const { return paintable.Get(); }
  paint::ColorCounter* paintColorCounter() const { return paintable ? &paintable->counter() : nullptr; }

  // Switches the collider on or off; nothing without one.
  void SetActiveCollider(bool value);
  // Shows or hides the hint; nothing without one.
  void SetActiveIndicator(bool value);
  // Shows the symbol of the palette colour at `paletteIndex` on the hint, or hides it (no index);
  // nothing without a symbol.
  void MarkIndication(std::optional<int> paletteIndex);
  // A copy of the completion particle at MidPoint, rotated -90 degrees about X.
  void PlayParticle();
  // Texture size by processor family and clock (see the table in the .cpp), with one log line.
  void SetMeshSizeAccordingToDevice();

  // First frame: caches renderer, mesh, paintable and particle, shuffles colours, sizes the texture.
  void Start() override;
  const char* TypeName() const override { return "PaintArea"; }
};
