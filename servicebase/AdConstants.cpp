/*
 * Answers yes-or-no questions about consent, logging and reachability by asking the preference
 * store or the engine on each call, so nothing is cached here. The one value held in memory is the
 * app-open flag, a callback that GetAdmobTestID consults.
 */
#include "servicebase/AdConstants.h"

#include <utility>

#include "engine/Application.h"
#include "prefs/PlayerPrefs.h"
#include "servicebase/MobileToast.h"

std::function<bool()> AdConstants::admobServesAppOpen_;

void AdConstants::SetAdmobServesAppOpen(std::function<bool()> flag) { admobServesAppOpen_ = std::move(flag); }

bool AdConstants::InternetAvailable() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

bool AdConstants::PolicyAccepted() { return prefs::PlayerPrefs::GetInt(PrivacyPolicyKey, 0) == 1; }

void AdConstants::AcceptPolicy() {
  prefs::PlayerPrefs::SetInt(PrivacyPolicyKey, 1);
  prefs::PlayerPrefs::Save();
}

// The editor test comes first, so the stored switch is not even read there.
bool AdConstants::UseLogs() {
  if (engine::Application::isEditor()) return true;
  return prefs::PlayerPrefs::GetInt(UseLogsKey, 0) == 1;
}

void AdConstants::EnableLogs() {
  MobileToast::Show("Logs Enabled", false);
  prefs::PlayerPrefs::SetInt(UseLogsKey, 1);
  prefs::PlayerPrefs::Save();
}

const char* AdConstants::GetAdmobTestID(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
    case AdFormat::MRec:
      return "ca-app-pub-3940256099942544/6300978111";
    case AdFormat::Interstitial:
      return "ca-app-pub-3940256099942544/1033173712";
    case AdFormat::Rewarded:
      return "ca-app-pub-3940256099942544/5224354917";
    case AdFormat::AppOpen:
      // The flag is called afresh for each request, and tested for emptiness first because calling
      // an empty std::function throws. A flag reading false gives nullptr.
      return admobServesAppOpen_ && admobServesAppOpen_() ? "ca-app-pub-3940256099942544/9257395921" : nullptr;
    case AdFormat::NativeAd:
      return "ca-app-pub-3940256099942544/2247696110";
    case AdFormat::CollapsibleBanner:
      return "ca-app-pub-3940256099942544/2014213617";
  }
  return nullptr;
}
