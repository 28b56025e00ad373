/*
 * Switches a region's collider, hint and colour symbol, spawns its completion particle and sizes
 * its paint texture for the device. The parts are optional: each method tests for what it needs
 * and does nothing without it. Start gathers the references first, because the sizing works
 * through the paintable found there.
 */
#include "core/PaintArea.h"

#include <fmt/format.h>

#include <string>

#include "core/ServiceManager.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "presentation/ListShuffler.h"
#include "state/ColourSymbols.h"

namespace {

// Processor clocks from this value up count as fast for texture sizing.
constexpr int kFastClockMHz = 2500;

}  // namespace

void PaintArea::SetActiveCollider(bool value) {
  if (Collider) Collider->SetEnabled(value);
}

void PaintArea::SetActiveIndicator(bool value) {
  if (Indication) Indication->SetActive(value);
}

void PaintArea::MarkIndication(std::optional<int> paletteIndex) {
  engine::SpriteRenderer* symbol = IndicationSymbol.Get();
  if (!symbol) return;
  // The texture is replaced on the sprite object itself, so any other holder of the same sprite
  // shows the new symbol too.
  if (paletteIndex && symbol->sprite) symbol->sprite->texture = colour_symbols::SpriteFor(*paletteIndex);
  symbol->gameObject().SetActive(paletteIndex.has_value());
}

void PaintArea::PlayParticle() {
  if (!particle || !MidPoint) return;
  engine::Instantiate(*particle, MidPoint->position(), engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
}

void PaintArea::SetMeshSizeAccordingToDevice() {
  const ServiceManager* hub = ServiceManager::instance.Get();
  paint::PaintableMesh* texture = paintableMeshTexture();
  if (!hub || !texture) return;  // nothing to size or nothing to size it by: the texture keeps its size

  const int clock = hub->systemFrequence();
  // The clock picks the larger size of each family's pair: on MediaTek 2500 gives 512 and 2499
  // gives 256.
  const bool fast = clock >= kFastClockMHz;
  std::string tag;
  int size = 0;
  if (hub->GetProcessorType() == ProcessorType::MediaTek) {
    // This case returns early and so writes no log line.
    if (fast) {
      texture->textureWidth = 512;
      texture->textureHeight = 512;
      return;
    }
    size = 256;
    tag = "$$MediaTak";
  } else if (hub->GetProcessorType() == ProcessorType::SnapdragonLow) {
    size = fast ? 256 : 128;
    tag = "$$Snapdragon";
  } else {
    size = fast ? 1024 : 512;
    tag = "$$Other devices";
  }
  texture->textureWidth = size;
  texture->textureHeight = size;
  engine::Log::Info(tag + fmt::format("System Frequence  :  {0} ", clock) +
                    fmt::format("System Memory :  {0}  ", hub->systemMemory()) +
                    fmt::format("mesh Texture width is :  {0} ", texture->textureWidth) +
                    fmt::format("mesh Texture height is : {0} ", texture->textureHeight));
}

void PaintArea::Start() {
  meshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
  // The order matters beyond display: PaintColors tints auto-filled regions with the first colour
  // of this list.
  ListShuffler::ShuffleArray(colors);
  mesh = Collider ? Collider->sharedMesh : nullptr;
  // Must precede the sizing call below, which gives up when there is no paintable.
  if (!paintable) paintable = gameObject().GetComponent<paint::PaintableMesh>();
  particle = engine::Resources::Load("Particles/CompletionParticle");
  SetMeshSizeAccordingToDevice();
}
