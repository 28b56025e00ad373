#pragma once
// The developer's ad test panel (--test-ads): a small tab under the top bar opens a panel with a
// button for every operation of the test component (interstitial, rewarded, app-open, banner and
// MREC show/hide/destroy, the privacy policy, a scene reload) and its reward count.

#include "engine/Transform.h"

namespace scenes {

// The tab goes on `canvas`, the panel (closed at first) on `overlay`.
void BuildAdTestPanel(engine::Transform& canvas, engine::Transform& overlay);

}  // namespace scenes
