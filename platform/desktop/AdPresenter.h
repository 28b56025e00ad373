#pragma once
// Draws what the ad networks have on screen (sdk/AdScreen.h) above the game, like the activities
// and views the SDKs lay over a phone's game, and takes the presses meant for them: the
// full-screen ad with its countdown and close control, banner strips and the MREC at their
// positions, the consent form. A press the ads take never reaches the engine. Main thread (the
// backend's event handling and Draw).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "desktop/AdLayout.h"

namespace desktop {

class SceneDrawer;

class AdPresenter {
 public:
  // Draws the ad screen as it is now into a target of width × height pixels; nowMs is the
  // backend's millisecond clock (the countdowns run on it).
  void Draw(SceneDrawer& drawer, int width, int height, std::uint32_t nowMs);

  // A pointer press and release at window pixels (origin top-left). True when the ads take it:
  // the press lands on an ad or a modal panel covers the game. A control acts on release over
  // what was pressed, as a button does.
  bool PointerDown(float x, float y);
  bool PointerUp(float x, float y);
  // Whether a full-screen ad or the consent form covers the game (every press is theirs).
  bool Covering() const;
  // The layout of the ad screen for the last drawn size.
  AdScreenLayout Layout() const;
  // The consent form's toggles as the viewer has set them (purpose → granted).
  const std::map<int, bool>& consentChoices() const { return choices_; }

 private:
  void Act(const AdHit& hit, const AdScreenLayout& layout);
  void DrawFullScreen(SceneDrawer& drawer, const FullScreenLayout& ad, std::uint32_t nowMs);
  void DrawView(SceneDrawer& drawer, const AdViewLayout& view);
  void DrawConsentForm(SceneDrawer& drawer, const ConsentFormLayout& form);
  // Seconds the full-screen ad under `key` has been up (from the first frame that drew it).
  double SecondsShown(const std::string& key, std::uint32_t nowMs);

  int width_ = 0, height_ = 0;
  std::optional<AdHit> pressed_;
  std::map<int, bool> choices_;
  std::optional<std::vector<int>> formShown_;  // the purposes of the form the choices belong to
  std::string shownKey_;
  std::uint32_t shownSinceMs_ = 0;
};

}  // namespace desktop
