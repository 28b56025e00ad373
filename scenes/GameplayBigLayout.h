#pragma once
// The gameplay scene's larger-buttons layout: where each control, bar and hint of the play
// canvas and of the screens over it goes with big buttons on, in a portrait window and in a wide
// one, and the band the camera keeps for the picture.

#include "engine/Transform.h"
#include "scenes/ScenePieces.h"

namespace scenes {

// Heights of the top bar and of the bottom controls with big buttons on (reference units), in a
// portrait window and in a wide one.
inline constexpr float kBigTopBarHeight = 400.0f;
inline constexpr float kBigBottomControlsHeight = 770.0f;
inline constexpr float kWideBigTopBarHeight = 290.0f;
inline constexpr float kWideBigBottomControlsHeight = 590.0f;

// Puts the layout on `canvas` (the play canvas, which carries the left-handed layout) for the
// controls under it and under `overlay`, with the margins of the rig's camera.
void BuildGameplayBigLayout(const CameraRig& rig, engine::Transform& canvas, engine::Transform& overlay,
                            float clearance);

}  // namespace scenes
