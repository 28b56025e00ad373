// The no-internet popup: when it appears and goes in each mode, what it freezes and gives back,
// what it reports, the retry button's answers, and the banners under it.

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "android/LambdaJavaClass.h"
#include "android/ServiceClasses.h"
#include "engine/Application.h"
#include "engine/AudioSource.h"
#include "engine/Time.h"
#include "monetization/CheckInternetOverTime.h"
#include "monetization/InternetPanelManager.h"
#include "monetization/NoInternetPanel.h"
#include "prefs/PlayerPrefs.h"
#include "state/PrefKeys.h"

namespace ads_test {
namespace {

using Mode = InternetPanelManager::PopupStatus;

// Drives the popup through a launched game with an AdsManager and an InternetPanelManager beneath
// it. A test picks the mode, sets the reachability, asks for the popup through ShowInternetPanel
// or waits for the mode to do it, and then reads time scale, sound, banners, toasts and reported
// events. The popup acts on its first frame, not at creation, so most checks follow at least one
// Frames call. The pointer to the popup manager belongs to the latest launch and must not be used
// before one.
class InternetPanelTest : public AdsFixture {
 protected:
  InternetPanelTest() { android::Android::StartActivity(); }
  ~InternetPanelTest() override {
    // Quit comes first so that the game shuts down while the activity and the Java bridge are
    // still there.
    Quit();
    android::Android::StopActivity();
    android::RegisterServiceClasses(android::Android::Bridge());  // a test may have broken one
  }

  // The manager with its popup manager in `mode`, and a popup template that carries only the
  // popup's script.
  void LaunchWithPopup(Mode mode = Mode::OnDemand, nlohmann::json behaviour = nlohmann::json::object()) {
    // The callback receives the launch's AdsManager and hangs the popup manager on it, setting
    // both the mode and the InternetPanel link that ShowInternetPanel goes through. A test may
    // launch several times; popups then points at the newest manager.
    Launch(std::move(behaviour), [this, mode](AdsManager& m) {
      engine::Resources::Register("Prefabs/InternetPanel", "InternetPanel",
                                  [](engine::GameObject& root) { root.AddComponent<NoInternetPanel>(); });
      auto& manager =
          engine::GameObject::Create("InternetPanelManager", &m.transform()).AddComponent<InternetPanelManager>();
      manager.Visibility = mode;
      m.InternetPanel = &manager;
      popups = &manager;
    });
  }
  void SetOnline(bool online) {
    // This only changes the value the engine reports. Nothing is notified, so the popup reacts
    // when a poll, a scene change, a retry or a direct call next looks.
    E().app().internetReachability =
        online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork : engine::NetworkReachability::NotReachable;
  }
  // Turns false as soon as the popup is removed, even though the time scale and sound may need one
  // more frame to come back.
  bool PopupUp() const { return static_cast<bool>(popups->Panel); }
  // Call only while PopupUp() is true, since both the panel and its component are dereferenced
  // unchecked.
  NoInternetPanel& Popup() const { return *popups->Panel->GetComponent<NoInternetPanel>(); }
  // "InternetPopup" events of one kind ("Show", "Hide") that reached AppMetrica.
  int Reported(const std::string& what) {
    // Matches the whole JSON value as text, so a change in spacing or key order would count as no
    // event.
    return Count(R().appmetrica(), "reportEvent", "value", "{\"InternetPopup\":\"" + what + "\"}");
  }
  std::vector<std::string> PickerActions() {
    std::vector<std::string> out;
    for (const auto& e : R().host().Log("android.intent").Entries("startActivity")) out.push_back(e["action"]);
    return out;
  }
  // Sums both networks, so a result of 1 means one banner on screen whichever network filled it.
  int BannersVisible() { return sdk::AdScreen::Visible("admob", "banner") + sdk::AdScreen::Visible("max", "banner"); }

  InternetPanelManager* popups = nullptr;
};

TEST_F(InternetPanelTest, APopupFreezesTheGameOnItsFirstFrameAndItsRemovalGivesBackScaleOneAndTheSound) {
  LaunchWithPopup();
  Frames(1);
  engine::Time::SetTimeScale(0.5f);  // whatever it was, the popup's removal leaves exactly 1
  ads->ShowInternetPanel(true);
  ASSERT_TRUE(PopupUp());
  EXPECT_EQ(Reported("Show"), 0) << "nothing before its first frame";
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_EQ(Reported("Show"), 1);
  // Waiting under a frozen clock must not report a second "Show"; the count is checked again after
  // the removal.
  Seconds(3.0f);
  ads->ShowInternetPanel(false);
  EXPECT_FALSE(PopupUp());
  // The handle is empty at once, but scale and sound are restored during the following frame.
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_EQ(Reported("Show"), 1);
  EXPECT_EQ(Reported("Hide"), 1);
}

TEST_F(InternetPanelTest, APopupRemovedBeforeItsFirstFrameLeavesEverythingAsItWasAndReportsNothing) {
  AdsRemoteSettings remote;
  // With the collapsible banner off, ShowBanner brings up the normal banner that this test counts.
  // The setting is stored before the launch so that it holds from the start.
  remote.UseAdmobCollapsible = false;
  prefs::PlayerPrefs::SetString(PrefKeys::Remote_AdSettings, remote.ToJson());
  LaunchWithPopup();
  Seconds(2.5f);
  ads->ShowBanner();
  ASSERT_TRUE(RunUntil([&] { return BannersVisible() == 1; }));
  // Scale 0.5 and a paused listener both differ from what a normal removal leaves behind, 1 and
  // unpaused. Had the popup frozen or restored anything, at least one of the two checks below
  // would fail.
  engine::Time::SetTimeScale(0.5f);
  engine::AudioListener::SetPause(true);  // the game's own pause
  // Both within one frame, as two scene-change notices would be.
  ThreadDispatcher::Enqueue([this] {
    ads->ShowInternetPanel(true);
    ads->ShowInternetPanel(false);
  });
  // The first frame drains the queued action; the second gives a wrongly surviving popup the
  // chance to start and be noticed.
  Frames(2);
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_EQ(BannersVisible(), 1);
  EXPECT_TRUE(ads->BannerStatus());
  EXPECT_EQ(Reported("Show"), 0);
  EXPECT_EQ(Reported("Hide"), 0);
  EXPECT_FALSE(engine::GameObject::Find("InternetPanel(Clone)"));
}

TEST_F(InternetPanelTest, ASecondShowWhileOneIsUpMakesNoSecondPopup) {
  LaunchWithPopup();
  ads->ShowInternetPanel(true);
  // The address is kept to prove that the second call leaves the same object in place instead of
  // swapping in a new one.
  engine::GameObject* first = popups->Panel.Get();
  ads->ShowInternetPanel(true);
  EXPECT_EQ(popups->Panel.Get(), first);
  Frames(2);
  EXPECT_EQ(Reported("Show"), 1);
}

TEST_F(InternetPanelTest, WithTheRemoteSettingOffShowsAreIgnoredButARemovalStillRemoves) {
  LaunchWithPopup();
  ads->ShowInternetPanel(true);
  Frames(1);
  AdsRemoteSettings remote;
  remote.ShowInternetPopup = false;
  // The setting is switched off while the popup is up. If it blocked removals as well as shows,
  // the game would stay frozen at scale 0.
  AdsManager::SetRemoteSettings(remote);
  ads->ShowInternetPanel(false);
  Frames(1);
  EXPECT_FALSE(PopupUp());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  ads->ShowInternetPanel(true);
  Frames(1);
  EXPECT_FALSE(PopupUp());
  EXPECT_EQ(Reported("Show"), 1);
}

// The poller counts real time, so the popup's own time scale 0 does not stop it.
TEST_F(InternetPanelTest, PollingShowsThePopupAtTheFirstSampleAndRemovesItAtTheFirstOnlineSample) {
  LaunchWithPopup(Mode::OnUpdateLoop);
  SetOnline(false);
  Frames(1);  // the manager's first frame arms the poller
  ASSERT_TRUE(ads->gameObject().GetComponentInChildren<CheckInternetOverTime>());
  ASSERT_TRUE(RunUntil([&] { return PopupUp(); }, 5.0f));
  // The first sample falls 3 seconds after the start in unscaled time, with 0.05 allowed for frame
  // steps.
  EXPECT_NEAR(engine::Time::unscaledTime(), 3.0f, 0.05f);
  Frames(1);
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  SetOnline(true);
  const float online = engine::Time::unscaledTime();
  ASSERT_TRUE(RunUntil([&] { return !PopupUp(); }, 3.0f)) << "no tap needed";
  // Going online just after the sample at 3 seconds means removal about 2 seconds later, near 5.
  // Measuring in scaled time would show no progress at all, because the popup holds the scale at
  // 0.
  EXPECT_NEAR(engine::Time::unscaledTime() - online, 2.0f, 0.05f);
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Reported("Show"), 1);
  EXPECT_EQ(Reported("Hide"), 1);
}

TEST_F(InternetPanelTest, InSceneChangeModeOnlyAChangeOfTheActiveSceneShowsOrRemovesThePopup) {
  LaunchWithPopup(Mode::OnSceneChange);
  // Scenes are loaded by registration order: "First" is 0 and "Second" is 1.
  E().RegisterScene("First", [](engine::Scene&) {});
  E().RegisterScene("Second", [](engine::Scene&) {});
  SetOnline(false);
  // Ten seconds is well beyond the 3 at which the polling mode would have shown the popup.
  Seconds(10.0f);
  EXPECT_FALSE(PopupUp());
  engine::SceneManager::LoadScene(1);
  // Two frames cover the scene change and the popup's own first frame, which is what freezes the
  // game.
  Frames(2);
  ASSERT_TRUE(PopupUp());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  engine::SceneManager::LoadScene(0);  // offline again: the same popup, kept across the load
  Frames(2);
  ASSERT_TRUE(PopupUp());
  EXPECT_EQ(Reported("Show"), 1);
  SetOnline(true);
  Seconds(3.0f);
  EXPECT_TRUE(PopupUp()) << "nothing polls in this mode";
  engine::SceneManager::LoadScene(1);
  Frames(2);
  EXPECT_FALSE(PopupUp());
  EXPECT_EQ(Reported("Hide"), 1);
}

// Retry's answers, the game frozen under the popup all along.
TEST_F(InternetPanelTest, RetryAnswersByReachabilityAndLanguage) {
  struct Case {
    const char* language;
    bool online;
    bool pickerBroken;
    std::vector<std::string> toasts;
    std::vector<std::string> picker;
    bool errorLogged;
    bool stillUp;
  };
  // Offline in English gives only the toast. Offline in French opens the Wi-Fi picker instead, and
  // when the picker cannot be opened it falls back to the same toast plus an error line. Online,
  // the popup simply goes, with neither toast nor picker.
  const std::vector<Case> cases = {
      {"English", false, false, {"No Internet Connection!"}, {}, false, true},
      {"French", false, false, {}, {"android.net.wifi.PICK_WIFI_NETWORK"}, false, true},
      {"French", false, true, {"No Internet Connection!"}, {}, true, true},
      {"French", true, false, {}, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + (c.online ? " online" : " offline") + (c.pickerBroken ? " broken" : ""));
    // Puts the real classes back for each row, because an earlier row may have replaced the
    // WifiManager.
    android::RegisterServiceClasses(android::Android::Bridge());
    if (c.pickerBroken)  // a WifiManager without the action: reading it throws
      android::Android::Bridge().Register(std::string(android::kWifiManagerClass),
                                          std::make_unique<android::LambdaJavaClass>());
    LaunchWithPopup();
    E().app().systemLanguage = c.language;
    // Log lines from earlier rows are dropped, or the picker error of the third row would still be
    // found in the fourth.
    engine::Log::Reset();
    engine::Log::SetConsole(nullptr);
    ads->ShowInternetPanel(true);
    Frames(1);
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    // Set only once the popup is up, so the row's reachability decides the retry and not the
    // showing.
    SetOnline(c.online);
    Popup().Panel_RetryBtn();
    Frames(1);
    EXPECT_EQ(Toasts(), c.toasts);
    EXPECT_EQ(PickerActions(), c.picker);
    EXPECT_EQ(engine::Log::Contains("Wi-Fi picker did not open"), c.errorLogged);
    EXPECT_EQ(PopupUp(), c.stillUp);
    EXPECT_EQ(engine::Time::timeScale(), c.stillUp ? 0.0f : 1.0f);
  }
}

TEST_F(InternetPanelTest, BannersAreHiddenUnderThePopupAndComeBackAfterIt) {
  AdsRemoteSettings remote;
  remote.UseAdmobCollapsible = false;
  prefs::PlayerPrefs::SetString(PrefKeys::Remote_AdSettings, remote.ToJson());
  LaunchWithPopup();
  Seconds(2.5f);
  ads->ShowBanner();
  ASSERT_TRUE(RunUntil([&] { return BannersVisible() == 1; }));
  ads->ShowInternetPanel(true);
  Frames(1);
  EXPECT_EQ(BannersVisible(), 0);
  Seconds(5.0f);  // refreshes under the popup stay hidden
  EXPECT_EQ(BannersVisible(), 0);
  ads->ShowInternetPanel(false);
  Frames(1);
  // The banner may take a moment to return, so it gets up to one second rather than one frame.
  EXPECT_TRUE(RunUntil([&] { return BannersVisible() == 1; }, 1.0f));
}

// The collapsible banner's failure hands over to the normal banner only while one is wanted.
TEST_F(InternetPanelTest, ACollapsibleBannerFailingUnderThePopupShowsNoBanner) {
  LaunchWithPopup();
  Seconds(2.5f);
  // No remote settings are stored here, so the collapsible banner is tried first, and the script
  // makes that load come back without a fill.
  AdMobSim().Script("banner.load", {{"fill", false}});
  ads->ShowBanner();
  ASSERT_TRUE(ads->IsLoadingCollapsible());
  // The popup must be up before the failure arrives; that order is the case under test.
  ads->ShowInternetPanel(true);
  Frames(1);
  ASSERT_TRUE(RunUntil([&] { return !ads->IsLoadingCollapsible(); }, 2.0f)) << "the failure arrived";
  // Leaves time for a wrongly requested normal banner to load and become visible.
  Seconds(2.0f);
  EXPECT_EQ(BannersVisible(), 0);
  EXPECT_FALSE(ads->BannerStatus());
  ads->ShowInternetPanel(false);
  EXPECT_TRUE(RunUntil([&] { return BannersVisible() == 1; }, 2.0f)) << "the popup's removal brings one back";
}

TEST_F(InternetPanelTest, AMissingTemplateOrOneWithoutThePopupsScriptShowsNothingAndSaysSo) {
  LaunchWithPopup();
  popups->resourcePath = "Prefabs/Nowhere";
  ads->ShowInternetPanel(true);
  EXPECT_FALSE(PopupUp());
  EXPECT_TRUE(engine::Log::Contains("no resource at 'Prefabs/Nowhere'"));
  // This template loads properly but its root stays bare, which separates a missing script from a
  // missing resource.
  engine::Resources::Register("Prefabs/Plain", "Plain", [](engine::GameObject&) {});
  popups->resourcePath = "Prefabs/Plain";
  ads->ShowInternetPanel(true);
  EXPECT_FALSE(PopupUp());
  EXPECT_TRUE(engine::Log::Contains("the popup at \"Prefabs/Plain\" has no NoInternetPanel"));
  // The rejected copy was already created, so a frame is run for its destruction before looking
  // for it by name.
  Frames(1);
  EXPECT_FALSE(engine::GameObject::Find("Plain(Clone)"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Without an ads manager (a scene or a test of its own) the popup still freezes and frees the game.
TEST_F(InternetPanelTest, WithoutAnAdsManagerThePopupStillComesAndGoes) {
  // A second engine, local to the test and without an AdsManager, takes the place of the fixture's
  // usual launch.
  engine::Engine engine;
  engine::Resources::Register("Prefabs/InternetPanel", "InternetPanel",
                              [](engine::GameObject& root) { root.AddComponent<NoInternetPanel>(); });
  auto& manager = engine::GameObject::Create("InternetPanelManager").AddComponent<InternetPanelManager>();
  // The argument reads as "hide": false shows the popup and true removes it, the reverse of
  // ShowInternetPanel.
  manager.Hide(false);
  engine.RunFrames(1);
  ASSERT_TRUE(manager.Panel);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  engine.app().internetReachability = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
  manager.Panel->GetComponent<NoInternetPanel>()->Panel_RetryBtn();  // no manager to ask: it stays
  manager.Hide(true);
  engine.RunFrames(1);
  EXPECT_FALSE(manager.Panel);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace ads_test
