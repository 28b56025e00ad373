// The ad SDK slots and the names of their enumerations.

#include "sdk/AdMob.h"
#include "sdk/AppLovinMax.h"
#include "sdk/ServiceSlot.h"

namespace sdk {

namespace {
// A function-local static is built on first use, so Get and Install work even when called during
// another file's static initialization.
ServiceSlot<AdMob>& AdMobSlot() {
  static ServiceSlot<AdMob> slot;
  return slot;
}
// A separate slot per SDK: installing one service leaves the other as it was.
ServiceSlot<AppLovinMax>& MaxSlot() {
  static ServiceSlot<AppLovinMax> slot;
  return slot;
}
}  // namespace

std::shared_ptr<AdMob> AdMob::Get() { return AdMobSlot().Get(); }
void AdMob::Install(std::shared_ptr<AdMob> service) { AdMobSlot().Install(std::move(service)); }
std::shared_ptr<AppLovinMax> AppLovinMax::Get() { return MaxSlot().Get(); }
void AppLovinMax::Install(std::shared_ptr<AppLovinMax> service) { MaxSlot().Install(std::move(service)); }

// The switch has no default, which lets compilers warn about an enumerator without a case; the
// return after it serves numbers cast from outside the enum.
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

// Gives the same text as MaxAdKind does for these three formats, and the spelling AdOnScreen lists
// for its kind.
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
  // Indexed by the enum's value, so the order must follow MaxPosition: 3 is Centered and 7 is
  // BottomCenter.
  static const char* names[] = {"TopLeft",     "TopCenter",  "TopRight",     "Centered",   "CenterLeft",
                                "CenterRight", "BottomLeft", "BottomCenter", "BottomRight"};
  const int i = static_cast<int>(p);
  // The 9 is the length of the table and must change with it. Testing the signed value also turns
  // negative numbers into "Unknown".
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

// A value outside the enum gives "?", which no real event uses.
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

// A value outside the enum reads as "Unknown", so the text cannot tell it from the real Unknown.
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

}  // namespace sdk
