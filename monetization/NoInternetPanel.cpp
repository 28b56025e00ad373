#include "monetization/NoInternetPanel.h"

#include <exception>
#include <string>

#include "analytics/AnalyticsManager.h"
#include "android/Android.h"
#include "android/ServiceClasses.h"
#include "engine/Application.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "monetization/AdsManager.h"
#include "monetization/InternetPanelManager.h"
#include "servicebase/AdConstants.h"
#include "servicebase/MobileToast.h"

namespace {
constexpr const char* kNoInternetToast = "No Internet Connection!";
}  // namespace

void NoInternetPanel::Start() {
  PauseBackground(true);
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->HideAllBanners();
  AnalyticsManager::ReportCustomEvent(AnalyticsType::Monetization, {"InternetPopup", "Show"});
  shown_ = true;
}

void NoInternetPanel::OnDestroy() {
  // Without this check a popup destroyed before Start would set the time scale to 1 and resume
  // banners it never hid.
  if (!shown_) return;
  shown_ = false;
  PauseBackground(false);
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->ResumeAllBanners();
  AnalyticsManager::ReportCustomEvent(AnalyticsType::Monetization, {"InternetPopup", "Hide"});
}

// Both switches are read again on each call, so changing one while the popup is up means that
// setting is not undone. Releasing sets the time scale to 1, whatever it was before.
void NoInternetPanel::PauseBackground(bool value) {
  if (PauseTimeScale) engine::Time::SetTimeScale(value ? 0.0f : 1.0f);
  if (MuteAudioListner) engine::AudioListener::SetPause(value);
}

void NoInternetPanel::Panel_RetryBtn() {
  if (!AdConstants::InternetAvailable()) {
    ShowToast();
    return;
  }
  AdsManager* ads = AdsManager::Instance.Get();
  // Without an ads manager or a panel manager the tap does nothing and the popup stays.
  if (InternetPanelManager* manager = ads ? ads->InternetPanel.Get() : nullptr) manager->Hide(true);
}

void NoInternetPanel::ShowToast() {
  // The toast's text has no translation: other languages get the picker instead.
  if (engine::Application::systemLanguage() == "English")
    MobileToast::Show(kNoInternetToast, false);
  else
    OpenWifiSettings();
}

void NoInternetPanel::OpenWifiSettings() {
  // One try covers the whole chain, since each step goes through the bridge and a failure in any
  // of them has the same answer.
  try {
    android::JavaBridge& bridge = android::Android::Bridge();
    const android::JavaObjectRef activity = bridge.CurrentActivity();
    const android::JavaObjectRef intent = bridge.NewObject(android::kIntentClass);
    const std::string action = bridge.GetStaticStringField(android::kWifiManagerClass, "ACTION_PICK_WIFI_NETWORK");
    bridge.CallMethod(intent, "setAction", {action});
    bridge.CallMethod(activity, "startActivity", {intent});
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("NoInternetPanel: the Wi-Fi picker did not open: ") + e.what());
    // Calls the toast directly: ShowToast would come straight back here on a device that is not in
    // English.
    MobileToast::Show(kNoInternetToast, false);
  } catch (...) {
    engine::Log::Error("NoInternetPanel: the Wi-Fi picker did not open: unknown exception");
    MobileToast::Show(kNoInternetToast, false);
  }
}
