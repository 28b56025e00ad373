/*
 * Flips the listed controls in place when the stored option differs from the side last applied.
 */
#include "scenes/HandedLayout.h"

#include <algorithm>

#include "state/PlayOptions.h"

namespace scenes {

bool HandedLayout::Mirrors(const engine::RectTransform& rect) const {
  // Matches by address, so an equal rectangle elsewhere does not count.
  return std::any_of(controls.begin(), controls.end(), [&rect](const auto& ref) { return ref.Get() == &rect; });
}

void HandedLayout::Follow() {
  const bool left = PlayOptions::On(PlayOption::LeftHanded);
  // Without this return, the next frame would flip the controls back.
  if (left == left_) return;
  left_ = left;
  // Mirroring twice gives the layout back exactly.
  for (const auto& ref : controls) {
    engine::RectTransform* rt = ref.Get();
    if (!rt) continue;
    rt->anchorMin.x = 1.0f - rt->anchorMin.x;
    rt->anchorMax.x = 1.0f - rt->anchorMax.x;
    rt->pivot.x = 1.0f - rt->pivot.x;
    // An offset of 30 from an anchor at 0.2 becomes -30 from 0.8.
    rt->anchoredPosition.x = -rt->anchoredPosition.x;
  }
}

}  // namespace scenes
