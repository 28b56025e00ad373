/*
 * Decides each frame which helper buttons show and runs the stall timer behind the hint. Update
 * asks PaintingNow for the open region, compares its coverage with the previous frame's, and after
 * enough time without a rise lets ShowHint build a separate pulsing object. Progress, enough
 * coverage or a change of region takes the hint down again. The button actions ask PaintingNow
 * themselves, and Find aims at the patches ShowHint stored.
 */
#include "core/PaintingAids.h"

#include <cmath>
#include <memory>

#include "core/Character.h"
#include "core/ColorPercentage.h"
#include "core/LevelContext.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "core/PenAnimation.h"
#include "core/PenControl.h"
#include "core/ServiceManager.h"
#include "core/UIManager.h"
#include "engine/Mathf.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/Texture2D.h"
#include "engine/Time.h"
#include "state/Constants.h"

namespace {

// The patches pulse in the colour being painted, from faint to this strong.
constexpr float kPulseLow = 0.1f, kPulseHigh = 0.5f;
// Above the region and its hint, under the line art.
constexpr int kPulseOrder = 2;

}  // namespace

PaintColors* PaintingAids::PaintingNow() const {
  UIManager* manager = ui.Get();
  LevelContext* level = ServiceManager::CurrentLevel();
  Character* character = level ? level->currentCharacter.Get() : nullptr;
  PaintColors* painter = character ? character->paintAreas.Get() : nullptr;
  PenControl* pen = level ? level->PenController.Get() : nullptr;
  // The index test matters because SelectedArea falls back to the first region when the index is
  // outside the list, which would pass for an open region here.
  if (!manager || !painter || !pen || pen->CurrentDrawing() != painter || painter->index < 0) return nullptr;
  // Update uses ui and its percentageCalculator unchecked, relying on a non-null result from here.
  if (manager->Finished() || !manager->percentageCalculator) return nullptr;
  for (const engine::GameObject* covering :
       {manager->ColorsPallet.Get(), manager->CompleteScreen.Get(), manager->KeepOrClearPanel.Get()})
    if (covering && covering->activeInHierarchy()) return nullptr;
  return painter;
}

void PaintingAids::Show(engine::Ref<engine::Button>& button, bool value) {
  if (button && button->gameObject().activeSelf() != value) button->gameObject().SetActive(value);
}

void PaintingAids::Update() {
  PaintColors* painter = PaintingNow();
  PaintArea* area = painter ? painter->SelectedArea() : nullptr;
  Show(UndoBtn, area && painter->CanUndo());
  Show(ColourBtn, area && area->colors.size() >= 2);
  if (!area) {
    HideHint();
    // Forgetting the region makes the next painted one count as new, even if it is the same, so
    // its baseline and wait start afresh.
    watched_ = nullptr;
    stall_ = 0.0f;
    Show(FindBtn, false);
    return;
  }
  // The same read the coverage watch makes this frame.
  const float ratio = ui->percentageCalculator->Ratio();
  LevelContext* level = ServiceManager::CurrentLevel();
  const bool enough = UIManager::IsCoverageEnough(ratio, level ? level->maxRatio : 0.0f);
  if (watched_ != area || enough) {
    watched_ = area;
    lastRatio_ = ratio;
    stall_ = 0.0f;
    HideHint();
  } else if (ratio > lastRatio_) {
    // Progress: the hint goes, the wait starts again.
    lastRatio_ = ratio;
    stall_ = 0.0f;
    HideHint();
  } else {
    // Were the old value kept, a fall from 0.60 to 0.40 would hide later progress until 0.60 was
    // passed again; this way 0.45 already counts as a rise. The fall itself does not restart the
    // wait.
    lastRatio_ = ratio;  // an undo or a colour change may lower it
    stall_ += engine::Time::unscaledDeltaTime();
    if (stall_ >= kStallSeconds && !Hinting() && Constants::FindHintsState()) ShowHint(*area);
  }
  // Set after the hint logic, so the button matches what this frame showed or hid.
  Show(FindBtn, Hinting() && !patches_.patches.empty());
  if (engine::GameObject* go = pulse_.Get()) {
    pulseTime_ += engine::Time::unscaledDeltaTime();
    // The sine is mapped to 0..1, then to the alpha range: a quarter period in, the wave is 1 and
    // the alpha 0.5; at three quarters it is 0 and the alpha 0.1.
    const float wave = 0.5f + 0.5f * std::sin(2.0f * engine::Mathf::PI * pulseTime_ / kPulsePeriod);
    if (auto* r = go->GetComponent<engine::MeshRenderer>())
      r->materialColor.a = kPulseLow + (kPulseHigh - kPulseLow) * wave;
  }
}

void PaintingAids::OnDisable() { HideHint(); }

void PaintingAids::ShowHint(PaintArea& area) {
  paint::PaintableMesh* region = area.paintable.Get();
  engine::MeshRenderer* renderer =
      area.meshRenderer ? area.meshRenderer.Get() : area.gameObject().GetComponent<engine::MeshRenderer>();
  if (!region || !renderer || !renderer->mesh) return;
  patches_ = paint::FindUnpaintedPatches(*region, 0);
  // With nothing to show, pulse_ stays unset and Hinting() remains false.
  if (patches_.patches.empty()) return;
  // The region's own mesh, placed where it shows, carrying a texture that is clear but for the
  // unpainted texels. It stands on its own, outside the character, so nothing that measures the
  // character sees it.
  auto mesh = std::make_shared<engine::Mesh>(*renderer->mesh);
  // Moving the vertices to world space lets the new object show in place without a parent; it is
  // done on the copy, since the region still uses its own mesh.
  for (engine::Vector3& v : mesh->vertices) v = area.transform().TransformPoint(v);
  const engine::Color c = ui ? ui->selectedColor : engine::Color::Black();
  // Channels are expected within 0..1 and are rounded to the nearest byte: 0.5 gives 127.5, stored
  // as 128.
  const engine::Rgba8 mark{static_cast<std::uint8_t>(std::lround(c.r * 255.0f)),
                           static_cast<std::uint8_t>(std::lround(c.g * 255.0f)),
                           static_cast<std::uint8_t>(std::lround(c.b * 255.0f)), 255};
  auto texture = std::make_shared<engine::Texture2D>(patches_.width, patches_.height, engine::Rgba8{0, 0, 0, 0});
  auto& texels = texture->MutablePixels();
  for (std::size_t i = 0; i < patches_.label.size() && i < texels.size(); ++i)
    if (patches_.label[i] != 0) texels[i] = mark;
  engine::GameObject& go = engine::GameObject::Create("UnpaintedPulse");
  auto& pulseRenderer = go.AddComponent<engine::MeshRenderer>();
  pulseRenderer.mesh = std::move(mesh);
  pulseRenderer.texture = std::move(texture);
  // The paint colour sits in the texture, so Update only has to animate the material's alpha.
  pulseRenderer.materialColor = engine::Color{1.0f, 1.0f, 1.0f, kPulseLow};
  pulseRenderer.sortingOrder = kPulseOrder;
  pulse_ = &go;
  pulseTime_ = 0.0f;
}

// May be called with no hint up. Emptying the patches along with the pulse also leaves Find
// without a target.
void PaintingAids::HideHint() {
  if (engine::GameObject* go = pulse_.Get()) engine::Destroy(*go);
  pulse_ = nullptr;
  patches_ = {};
}

void PaintingAids::Undo() {
  PaintColors* painter = PaintingNow();
  // The completion state is looked at again only when a stroke was really taken back.
  if (!painter || !painter->UndoStroke()) return;
  if (ui) ui->HideCompleteIfShort();
}

void PaintingAids::Find() {
  PaintColors* painter = PaintingNow();
  PaintArea* area = painter ? painter->SelectedArea() : nullptr;
  if (!area || !area->paintable || patches_.patches.empty()) return;
  // Relies on the patches being ordered largest first. The seed texel is turned into a world
  // position, and if that fails the pen stays where it is.
  const paint::UnpaintedPatch& largest = patches_.patches.front();
  engine::Vector3 target;
  if (!area->paintable->TexelCentreWorld(largest.seedX, largest.seedY, target)) return;
  LevelContext* level = ServiceManager::CurrentLevel();
  PenControl* pen = level ? level->PenController.Get() : nullptr;
  if (pen && pen->Animations) pen->Animations->MovePen(target);
}

void PaintingAids::ChangeColour() {
  if (PaintingNow() && ui) ui->OpenPaletteForChange();
}
