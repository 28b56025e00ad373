#pragma once
// What the ad SDKs have on the screen right now: banner views, MRECs, the full-screen ad and the
// consent form. The simulated networks publish here with the controls a viewer may press; the
// window draws from it and forwards the player's presses, and the autoplay bot presses the close
// control of a full-screen ad once it is up. Thread-safe: a control runs on the caller's thread
// (outside the screen's lock) and the network posts whatever follows to its own thread.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

struct AdOnScreen {
  std::string network{};  // "admob" or "max"
  std::string kind{};     // "banner", "mrec", "interstitial", "rewarded", "app_open"
  std::string adUnit{};
  int position = 0;  // the network's own position value (views only)
  bool collapsible = false;
  bool fullScreen = false;
  // Full-screen ads before a viewer: the close control appears closeAfter seconds after the ad
  // opened (the network sets `closable` then); a rewarded video earns its reward once watched for
  // rewardAfter seconds (the network sets `rewardEarned`). Closing earlier forfeits the reward.
  double closeAfter = 0.0;
  double rewardAfter = 0.0;
  bool closable = false;
  bool rewardEarned = false;
  std::string key{};  // filled in by the screen
};

// What a viewer can press on an item. Each is optional; the network supplies them with Put.
enum class AdControl { Close, Click, Collapse };
struct AdControls {
  std::function<void()> close{};     // full-screen: the close control (only once `closable`)
  std::function<void()> click{};     // a tap on the ad's body
  std::function<void()> collapse{};  // a collapsible banner's collapse control
};

// Who ends a full-screen ad.
enum class AdViewing {
  Timed,    // it closes by itself after its watch time (tests on the deterministic clock)
  Viewer,   // it stays until its close control is pressed (the window; the bot under --ads sim)
  Instant,  // it fills, pays its reward and closes at once (--ads instant)
};

// The MAX consent flow's form while it waits for an answer: the purposes it asks about.
struct ConsentFormOnScreen {
  std::vector<int> purposes{};
  // The answers saved from an earlier form: a reopened form starts from them (a purpose missing
  // here, as on the first form, starts off).
  std::map<int, bool> saved{};
};

class AdScreen {
 public:
  AdScreen() = delete;
  // Puts (or replaces) the item under `key`, or removes it. Put without controls keeps those the
  // key already has (a banner republished after a refresh stays clickable).
  static void Put(const std::string& key, const AdOnScreen& item);
  static void Put(const std::string& key, const AdOnScreen& item, AdControls controls);
  static void Remove(const std::string& key);
  // Changes the item under `key` in place, if it is still there.
  static void Modify(const std::string& key, const std::function<void(AdOnScreen&)>& change);
  static std::vector<AdOnScreen> Current();
  // Counts every change to the items (Put, Remove, Modify, Clear): a reader that caches what it
  // derives from Current() reads again only when this has moved.
  static std::uint64_t Changes();
  static std::optional<AdOnScreen> Find(const std::string& key);
  static bool FullScreenShowing();
  // The full-screen ad on screen, if any.
  static std::optional<AdOnScreen> FullScreen();
  // Items of one network and kind now visible.
  static int Visible(const std::string& network, const std::string& kind);
  // Presses a control of the item under `key`: false when there is no such item or control, or
  // when it is the close control and it is not up yet.
  static bool Press(const std::string& key, AdControl control);

  static void SetViewing(AdViewing viewing);
  static AdViewing Viewing();

  // The consent form: the network shows it and is answered once (purpose → granted).
  static void ShowConsentForm(const ConsentFormOnScreen& form, std::function<void(const std::map<int, bool>&)> answer);
  static std::optional<ConsentFormOnScreen> ConsentForm();
  // Answers the waiting form and takes it off the screen; false when none waits.
  static bool AnswerConsentForm(const std::map<int, bool>& granted);

  // Nothing on screen and no form (the viewing mode stays: the program chose it).
  static void Clear();
  // Clear, and viewing Timed: as at process start.
  static void ResetStatics();
};

const char* ToString(AdViewing viewing);
// "timed", "viewer" or "instant"; nullopt for anything else.
std::optional<AdViewing> ParseAdViewing(const std::string& text);

}  // namespace sdk
