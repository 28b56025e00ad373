/*
 * Assembles the long-lived service objects as children of one root. BuildServiceHub creates the
 * hub component first, then each service, and records each one in the hub's fields; the ads
 * manager comes from BuildAdsManager, and the connectivity watch fills in its own field. Two
 * listeners then tie the remote settings to the hub: Firebase becoming ready starts the fetch and
 * the variant lookup, and a changed variant value is passed on to the hub. Config() is read while
 * building, so it has to be filled beforehand.
 */
#include "scenes/ServiceHub.h"

#include <memory>

#include "analytics/FirebaseAnalyticsManager.h"
#include "audio/SoundManager.h"
#include "core/FadeInAndOutOfLoading.h"
#include "core/ServiceManager.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdNetworkAppLovin.h"
#include "monetization/AdsManager.h"
#include "monetization/AdsManagerBuilder.h"
#include "monetization/InternetPanelManager.h"
#include "remoteconfig/FirebaseRemote.h"
#include "remoteconfig/FirebaseRemoteConfig.h"
#include "scenes/GameConfig.h"
#include "scenes/InternetPanelTemplate.h"
#include "startup/ConnectivityWatch.h"

namespace scenes {

AdsManager& BuildAdsManager(engine::GameObject& hubRoot) {
  using namespace engine;
  // The game's ad units on the two networks (the simulated networks serve any unit).
  const monetization::AdUnits units{.admobBanner = "ca-app-pub-tracepaint/banner",
                                    .admobInterstitial = "ca-app-pub-tracepaint/interstitial",
                                    .admobRewarded = "ca-app-pub-tracepaint/rewarded",
                                    .admobAppOpen = "ca-app-pub-tracepaint/app-open",
                                    .maxBanner = "max-tracepaint-banner",
                                    .maxMrec = "max-tracepaint-mrec",
                                    .maxInterstitial = "max-tracepaint-interstitial",
                                    .maxRewarded = "max-tracepaint-rewarded",
                                    .maxAppOpen = "max-tracepaint-app-open"};
  auto& ads = monetization::BuildAdsManager("AdsManager", &hubRoot.transform(), units);
  GameObject& object = ads.gameObject();
  ads.BannerSize = BannerWidth::Full;
  ads.BannerPos = sdk::MaxPosition::BottomCenter;
  ads.MrecPos = sdk::MaxPosition::Centered;
  ads.PrivacyPolicy = Config().privacyPolicyAddress;
  // The popup hangs below the ads manager's own object, not directly below the hub's root, and the
  // manager reaches it through InternetPanel.
  auto& popup = GameObject::Create("InternetPanelManager", &object.transform()).AddComponent<InternetPanelManager>();
  popup.Visibility = Config().internetPopup;
  // Only a path is stored here; BuildServiceHub registers the panel template before it calls this
  // function.
  popup.resourcePath = kInternetPanelPath;
  ads.InternetPanel = &popup;
  ads.TestAds = Config().testAds;
  return ads;
}

engine::GameObject& BuildServiceHub() {
  using namespace engine;
  Engine& e = Engine::Current();
  // This bracket stays open until EndBuild at the bottom, and BuildConnectivityWatch opens a
  // second pair inside it, so the pairs have to nest. An early return in between would leave the
  // build open.
  e.BeginBuild();
  RegisterInternetPanelTemplate();
  GameObject& root = GameObject::Create("ServiceManager");
  auto& hub = root.AddComponent<ServiceManager>();

  auto& sound = GameObject::Create("SoundManager", &root.transform()).AddComponent<SoundManager>();
  sound.audioClips = {"music_loop",      "click_complete", "click_pick",  "line_complete",
                      "region_complete", "click_button",   "click_select"};
  hub.soundManager = &sound;
  hub.adsManager = &BuildAdsManager(root);
  // The A/B variant sits below the hub: the hub takes each applied variant from it. Once Firebase
  // is set up, the remote settings are fetched and then the variant is resolved (in this order:
  // the variant's defaults replace the settings' ones, never the other way round).
  auto& variant = GameObject::Create("FirebaseRemoteConfig", &root.transform()).AddComponent<FirebaseRemoteConfig>();
  hub.firebaseRemoteConfig = &variant;
  // The listener holds a Ref instead of the bare pointer, so a value that arrives after the hub is
  // gone is dropped.
  engine::Ref<ServiceManager> hubRef(&hub);
  variant.AdDelayTestingScenarioChanged.Add([hubRef](int value) {
    if (ServiceManager* h = hubRef.Get()) h->SetAdDelayTestingScenario(value);
  });
  engine::Ref<FirebaseRemoteConfig> variantRef(&variant);
  // Copies of the handler share this one flag through the pointer; a plain bool captured by value
  // would be read-only inside the lambda.
  auto asked = std::make_shared<bool>(false);  // once per hub, however often Firebase reports ready
  FirebaseAnalyticsManager::firebaseReady().Add([variantRef, asked] {
    FirebaseRemoteConfig* v = variantRef.Get();
    // A vanished component returns before the flag is touched. The flag is raised ahead of the two
    // calls, so a ready signal arriving during them does not start a second fetch.
    if (!v || *asked) return;
    *asked = true;
    FirebaseRemote::InitRemoteConfig();
    v->Get_NewPopUpValue();
  });

  GameObject& canvasObject = GameObject::Create("LoadingCanvas", &root.transform());
  canvasObject.AddComponent<RectTransform>();
  canvasObject.AddComponent<Canvas>().sortingOrder = 1000;  // above every scene's UI
  auto& scaler = canvasObject.AddComponent<CanvasScaler>();
  scaler.referenceResolution = {1080.0f, 1920.0f};
  GameObject& imageObject = GameObject::Create("LoadingImage", &canvasObject.transform());
  imageObject.AddComponent<RectTransform>().StretchToParent();
  auto& image = imageObject.AddComponent<Image>();
  // The red, green and blue match palette::kPaper; alpha 0 makes the cover start out invisible.
  image.color = Color{0.98f, 0.96f, 0.90f, 0.0f};
  image.raycastTarget = false;  // a transparent cover must not swallow touches
  auto& fader = canvasObject.AddComponent<FadeInAndOutOfLoading>();
  fader.loadingImg = &image;
  hub.newLoading = &fader;
  startup::BuildConnectivityWatch(root, hub, Config().checkAddress);
  e.EndBuild();
  return root;
}

}  // namespace scenes
