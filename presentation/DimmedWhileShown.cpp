/*
 * Enabling records each picture's alpha and each button it switches off; disabling undoes exactly
 * those records.
 */
#include "presentation/DimmedWhileShown.h"

namespace presentation {

void DimmedWhileShown::OnEnable() {
  kept_.clear();
  disabled_.clear();
  for (const auto& ref : pictures) {
    if (engine::Graphic* g = ref.Get()) {
      kept_.push_back({ref, g->alpha()});
      g->SetAlpha(g->alpha() * dimmedAlpha);
    }
  }
  for (const auto& ref : controls) {
    // Buttons already off are not recorded, so hiding leaves them off.
    if (engine::Button* b = ref.Get(); b && b->interactable) {
      b->interactable = false;
      disabled_.push_back(ref);
    }
  }
}

void DimmedWhileShown::OnDisable() {
  // Overwrites any alpha set meanwhile: 0.5, dimmed by 0.4 to 0.2, returns to 0.5.
  for (const Kept& k : kept_)
    if (engine::Graphic* g = k.picture.Get()) g->SetAlpha(k.alpha);
  for (const auto& ref : disabled_)
    if (engine::Button* b = ref.Get()) b->interactable = true;
  kept_.clear();
  disabled_.clear();
}

}  // namespace presentation
