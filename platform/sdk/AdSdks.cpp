// The ad SDK slots, the names of their enumerations and the screen record.
#include <map>
#include <mutex>

#include "sdk/AdMob.h"
#include "sdk/AdScreen.h"
#include "sdk/AppLovinMax.h"
#include "sdk/ServiceSlot.h"

namespace sdk {

namespace {
ServiceSlot<AdMob>& AdMobSlot() {
  static ServiceSlot<AdMob> slot;
  return slot;
}
ServiceSlot<AppLovinMax>& MaxSlot() {
  static ServiceSlot<AppLovinMax> slot;
  return slot;
}
struct Screen {
  std::mutex mutex;
  std::map<std::string, AdOnScreen> items;
};
Screen& TheScreen() {
  static Screen screen;
  return screen;
}
}  // namespace

std::shared_ptr<AdMob> AdMob::Get() { return AdMobSlot().Get(); }
void AdMob::Install(std::shared_ptr<AdMob> service) { AdMobSlot().Install(std::move(service)); }
std::shared_ptr<AppLovinMax> AppLovinMax::Get() { return MaxSlot().Get(); }
void AppLovinMax::Install(std::shared_ptr<AppLovinMax> service) { MaxSlot().Install(std::move(service)); }

const char* ToString(AdMobPosition p) {
  switch (p) {
    case AdMobPosition::Top:
      return "Top";
    case AdMobPosition::Bottom:
      return "Bottom";
    case AdMobPosition::TopLeft:
      return "TopLeft";
    case AdMobPosition::TopRight:
      return "TopRight";
    case AdMobPosition::BottomLeft:
      return "BottomLeft";
    case AdMobPosition::BottomRight:
      return "BottomRight";
    case AdMobPosition::Center:
      return "Center";
  }
  return "Center";
}

const char* ToString(AdMobFormat f) {
  switch (f) {
    case AdMobFormat::Interstitial:
      return "interstitial";
    case AdMobFormat::Rewarded:
      return "rewarded";
    case AdMobFormat::AppOpen:
      return "app_open";
  }
  return "?";
}

const char* ToString(MaxPosition p) {
  static const char* names[] = {"TopLeft",     "TopCenter",  "TopRight",     "Centered",   "CenterLeft",
                                "CenterRight", "BottomLeft", "BottomCenter", "BottomRight"};
  const int i = static_cast<int>(p);
  return i >= 0 && i < 9 ? names[i] : "Unknown";
}

const char* ToString(MaxAdKind k) {
  switch (k) {
    case MaxAdKind::Banner:
      return "banner";
    case MaxAdKind::MRec:
      return "mrec";
    case MaxAdKind::Interstitial:
      return "interstitial";
    case MaxAdKind::Rewarded:
      return "rewarded";
    case MaxAdKind::AppOpen:
      return "app_open";
  }
  return "?";
}

const char* ToString(MaxEvent e) {
  switch (e) {
    case MaxEvent::Loaded:
      return "loaded";
    case MaxEvent::LoadFailed:
      return "loadFailed";
    case MaxEvent::RevenuePaid:
      return "revenuePaid";
    case MaxEvent::Clicked:
      return "clicked";
    case MaxEvent::Displayed:
      return "displayed";
    case MaxEvent::DisplayFailed:
      return "displayFailed";
    case MaxEvent::Hidden:
      return "hidden";
    case MaxEvent::ReceivedReward:
      return "receivedReward";
  }
  return "?";
}

const char* ToString(ConsentGeography g) {
  switch (g) {
    case ConsentGeography::Unknown:
      return "Unknown";
    case ConsentGeography::Gdpr:
      return "Gdpr";
    case ConsentGeography::Other:
      return "Other";
  }
  return "Unknown";
}

void AdScreen::Put(const std::string& key, const AdOnScreen& item) {
  std::lock_guard lock(TheScreen().mutex);
  TheScreen().items[key] = item;
}
void AdScreen::Remove(const std::string& key) {
  std::lock_guard lock(TheScreen().mutex);
  TheScreen().items.erase(key);
}
std::vector<AdOnScreen> AdScreen::Current() {
  std::lock_guard lock(TheScreen().mutex);
  std::vector<AdOnScreen> out;
  for (const auto& [k, v] : TheScreen().items) out.push_back(v);
  return out;
}
bool AdScreen::FullScreenShowing() {
  std::lock_guard lock(TheScreen().mutex);
  for (const auto& [k, v] : TheScreen().items)
    if (v.fullScreen) return true;
  return false;
}
int AdScreen::Visible(const std::string& network, const std::string& kind) {
  std::lock_guard lock(TheScreen().mutex);
  int n = 0;
  for (const auto& [k, v] : TheScreen().items) n += v.network == network && v.kind == kind ? 1 : 0;
  return n;
}
void AdScreen::Clear() {
  std::lock_guard lock(TheScreen().mutex);
  TheScreen().items.clear();
}

}  // namespace sdk
