#pragma once
// What the ad SDKs have on the screen right now: banner views, MRECs and the full-screen ad. The
// simulated networks publish here; the window draws from it, and the headless bot waits while a
// full-screen ad covers the game. Thread-safe.

#include <string>
#include <vector>

namespace sdk {

struct AdOnScreen {
  std::string network;  // "admob" or "max"
  std::string kind;     // "banner", "mrec", "interstitial", "rewarded", "app_open"
  std::string adUnit;
  int position = 0;  // the network's own position value (views only)
  bool collapsible = false;
  bool fullScreen = false;
};

class AdScreen {
 public:
  AdScreen() = delete;
  // Puts (or replaces) the item under `key`, or removes it.
  static void Put(const std::string& key, const AdOnScreen& item);
  static void Remove(const std::string& key);
  static std::vector<AdOnScreen> Current();
  static bool FullScreenShowing();
  // Items of one network and kind now visible.
  static int Visible(const std::string& network, const std::string& kind);
  static void Clear();
};

}  // namespace sdk
