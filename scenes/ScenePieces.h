#pragma once
// Pieces both play scenes are built from: the camera rig, the pen with its controller, motion,
// brush and sampler (and the swipe pad over the play field), the completion particle, and
// button handlers bound to a component that may be gone by the time they run.

#include <functional>
#include <string>
#include <vector>

#include "core/CameraController.h"
#include "core/PenControl.h"
#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace scenes {

namespace palette {
inline const engine::Color kInk{0.16f, 0.16f, 0.2f, 1.0f};
inline const engine::Color kAccent{0.28f, 0.55f, 0.95f, 1.0f};
inline const engine::Color kGood{0.3f, 0.75f, 0.45f, 1.0f};
inline const engine::Color kPanel{1.0f, 1.0f, 1.0f, 0.96f};
inline const engine::Color kShade{0.1f, 0.1f, 0.15f, 0.55f};
// The screens between levels cover the play field entirely: nothing of the level shows through.
inline const engine::Color kPaper{0.98f, 0.96f, 0.90f, 1.0f};
// The page the character is drawn on: the game camera's background, and the top bar's strip.
inline const engine::Color kField{0.95f, 0.95f, 0.92f, 1.0f};
}  // namespace palette

// Height of the top bar (level label, round buttons) in reference units; the play field is below.
inline constexpr float kTopBarHeight = 240.0f;
// Canvas units from the bottom edge that the gameplay controls take: the palette, the Done
// button and the painting hint above them; the picture is framed above it.
inline constexpr float kBottomControlsHeight = 520.0f;
// The canvases' reference height (they scale to the screen's height).
inline constexpr float kCanvasReferenceHeight = 1920.0f;

// A handler that calls `method` on `target` if it still exists when the control is pressed.
template <class T>
std::function<void()> Call(T& target, void (T::*method)()) {
  return [ref = engine::Ref<T>(&target), method] {
    if (T* t = ref.Get()) (t->*method)();
  };
}

struct CameraRig {
  engine::Camera* camera = nullptr;
  CameraController* controller = nullptr;
};

// The rig at z = -10 with the main camera (orthographic size 6) under it.
CameraRig BuildCameraRig();

// The player's zoom and pan on the rig's cameras, with its "Fit" button under the top-left corner
// of `canvas` (shown only while zoomed).
void BuildPlayerZoom(const CameraRig& rig, engine::Transform& canvas);

// The thin bar above the bottom edge of `canvas` that fills toward the painted region's threshold.
void BuildPaintProgressBar(engine::Transform& canvas);

// Registers "Particles/CompletionParticle", the burst of a finished outline or region (once).
void RegisterCompletionParticle();

// The pen (inactive until the level manager has loaded the character), one skin per pen of
// Config().pens collected in `skins` (the stored "CurrentPen" one showing), and the swipe pad
// under `canvas`.
PenControl& BuildScenePen(engine::Camera& camera, engine::Transform& canvas,
                          std::vector<engine::Ref<engine::GameObject>>& skins);

}  // namespace scenes
