#pragma once
// Draws the toasts the simulated Android side queued (android/ToastQueue.h): one at a time, at
// the bottom centre of the window, as a dark rounded box with white text, for 2 s (short) or
// 3.5 s (long), fading out over its last quarter second. A toast never hides a control: where
// the screen has a button or slider at the bottom centre, it rises to the nearest height clear
// of every one (and moves again if one comes under it). Main thread (the backend's Draw).

#include <cstdint>
#include <optional>

#include "android/ToastQueue.h"
#include "engine/RectTransform.h"

namespace desktop {

class SceneDrawer;

class ToastOverlay {
 public:
  // Takes the next waiting toast once the current one has had its time, then draws the current
  // one into a target of width × height pixels. nowMs is the backend's millisecond clock.
  void Draw(SceneDrawer& drawer, int width, int height, std::uint32_t nowMs);
  // The toast on screen, if any.
  const std::optional<android::Toast>& current() const { return current_; }
  // How many toasts have been put on screen since the start.
  std::uint64_t shownCount() const { return shown_; }

 private:
  // The box's bottom edge for a box of `size`: where it stands when that is still clear of the
  // controls, else the clear height nearest the bottom centre.
  float PlaceBox(engine::Vector2 size, int width, int height);

  std::optional<android::Toast> current_;
  std::optional<float> boxY_;  // where the current toast stands (pixels from the bottom)
  std::uint32_t startMs_ = 0;
  std::uint64_t shown_ = 0;
};

}  // namespace desktop
