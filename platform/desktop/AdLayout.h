#pragma once
// Where the ads on the ad screen (sdk/AdScreen.h) go in the window, and what a press at a point
// hits: banner strips and the MREC at their network's position, the full-screen panel with its
// close control, the consent form with its toggles and three answers. Window pixels, origin
// top-left (as SDL's events); no SDL here, so the layout is tested without a window.

#include <optional>
#include <string>
#include <vector>

#include "engine/RectTransform.h"
#include "sdk/AdPlacement.h"
#include "sdk/AdScreen.h"

namespace desktop {

// A rectangle in window pixels, origin top-left (y grows downwards).
struct PixelRect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// A banner view or MREC: its body and, on a collapsible banner, the collapse control.
struct AdViewLayout {
  std::string key{};
  sdk::AdOnScreen item{};
  PixelRect body{};
  std::optional<PixelRect> collapse{};
};

// The full-screen ad: the panel over the whole window and its close control's place.
struct FullScreenLayout {
  sdk::AdOnScreen item;
  PixelRect body;
  PixelRect close;
};

struct ConsentToggleLayout {
  int purpose = 0;
  PixelRect box;
  bool saved = false;  // the state the toggle opens with
};

// The consent form: a card with a row per purpose and three answers under them.
struct ConsentFormLayout {
  PixelRect card;
  std::vector<ConsentToggleLayout> toggles;
  PixelRect acceptAll, rejectAll, save;
};

// What a press hits, topmost first: the consent form, the full-screen ad, then the views.
struct AdHit {
  enum class Kind { None, Close, Click, Collapse, Toggle, AcceptAll, RejectAll, Save, Blocked };
  Kind kind = Kind::None;
  std::string key{};  // the ad's key (Close, Click, Collapse)
  int purpose = 0;    // Toggle
  bool operator==(const AdHit&) const = default;
};

// The whole ad screen laid out for one window size.
struct AdScreenLayout {
  int width = 0, height = 0;
  std::vector<AdViewLayout> views{};
  std::optional<FullScreenLayout> fullScreen{};
  std::optional<ConsentFormLayout> consentForm{};

  static AdScreenLayout Of(const std::vector<sdk::AdOnScreen>& items,
                           const std::optional<sdk::ConsentFormOnScreen>& form, int width, int height);
  // Whether the ads take every press (a full-screen ad or the consent form is up).
  bool Modal() const { return fullScreen.has_value() || consentForm.has_value(); }
  // What a press at (x, y) hits; Blocked where a modal panel covers nothing pressable, None
  // where the game should have the press.
  AdHit HitTest(float x, float y) const;
};

}  // namespace desktop
