// The reset entry point returns each static it gathers to the value a fresh process has.

#include <gtest/gtest.h>

#include <memory>

#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseInitializer.h"
#include "android/ToastQueue.h"
#include "app/ProcessState.h"
#include "assets/AssetLoader.h"
#include "core/CalculatorHit.h"
#include "core/ServiceManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "haptics/Haptics.h"
#include "monetization/AdsManager.h"
#include "monetization/AvoidAppOpen.h"
#include "paint/PaintableMesh.h"
#include "prefs/PlayerPrefs.h"
#include "prefs/PreferenceStore.h"
#include "presentation/ScreenUtilities.h"
#include "progression/LevelManager.h"
#include "remoteconfig/FirebaseRemote.h"
#include "runtime/PlatformServices.h"
#include "sdk/Continuations.h"
#include "servicebase/AdConstants.h"
#include "state/Constants.h"
#include "state/Delegates.h"
#include "state/LevelTextDelegates.h"
#include "state/PrefKeys.h"
#include "tween/TweenEngine.h"
#include "tween/TweenError.h"

namespace {

// Sets process-wide statics to values a fresh process would not have, calls
// app::ResetProcessState, then reads them back. The fixture also resets before and after each test
// body, so a test starts from clean statics and leaves none behind for the next one. Each test
// first makes sure its changes can be told apart from the starting values, since a check on a
// static that never moved would prove nothing.
class ProcessStateTest : public ::testing::Test {
 protected:
  // The in-memory store is bound before the reset, so preferences read from here on come from it.
  // The services are connected last, so this reset cannot undo the connection.
  ProcessStateTest() {
    prefs::PlayerPrefs::Bind(store_.get());
    app::ResetProcessState();
    runtime::ConnectPlatformServices(engine_);
  }
  // The body runs while store_ and engine_ are still alive; unbinding afterwards keeps PlayerPrefs
  // from holding a pointer to a destroyed store.
  ~ProcessStateTest() override {
    app::ResetProcessState();
    prefs::PlayerPrefs::Bind(nullptr);
  }

  // Declared before engine_, so it is built first and outlives the engine.
  std::unique_ptr<prefs::PreferenceStore> store_ = prefs::PreferenceStore::InMemory();
  engine::Engine engine_;
};

TEST_F(ProcessStateTest, PlatformStaticsReturnToTheirStart) {
  // The constructor has just reset the generator, so this is the first draw of a fresh sequence.
  // With 2^30 possible values, a chance match in the later comparison is very unlikely.
  const int firstDraw = engine::Random::Range(0, 1 << 30);
  app::ResetProcessState();

  engine::Log::SetEnabled(false);
  // -1 lies outside the requested range, so a source that survived the reset could not reproduce
  // firstDraw.
  engine::Random::SetIntSource([](int, int) { return -1; });
  engine::Random::Range(0, 1 << 30);
  // No frame runs in this test, so the ten-second call is still pending when the reset comes.
  tween::TweenEngine::Main().DelayedCall(10.0f, [] {});
  tween::SetErrorHandler([](std::string_view) {});
  paint::PaintableMesh::fastFill = false;
  paint::PaintableMesh::runsFromSpan = 8;
  auto& region = engine::GameObject::Create("Region").AddComponent<paint::PaintableMesh>();
  // Flipping the flag moves the paint epoch off 0; the assertion below confirms it, or the later
  // check for 0 would pass without a reset.
  region.SetPaintable(!region.IsPaintable());
  ASSERT_NE(paint::PaintableMesh::PaintEpoch(), 0u);
  int played = 0;
  haptics::Haptics::SetPlayer([&](const haptics::HapticRequest&) { ++played; });
  haptics::Haptics::Play(haptics::HapticTypes::Success, false);
  ASSERT_EQ(played, 1);
  assets::AssetLoader::SetContentDirectory("/somewhere");
  android::ToastQueue::Push({});
  sdk::Continuations::Post([] {});

  app::ResetProcessState();

  EXPECT_TRUE(engine::Log::enabled());
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), firstDraw) << "not back to the built-in seed and source";
  EXPECT_EQ(tween::TweenEngine::Main().ActiveCount(), 0u);
  // The setter hands back the handler it replaces, so an empty result means none was installed.
  EXPECT_FALSE(tween::SetErrorHandler(nullptr)) << "the error handler stayed installed";
  EXPECT_TRUE(paint::PaintableMesh::fastFill);
  EXPECT_EQ(paint::PaintableMesh::runsFromSpan, 256);
  EXPECT_EQ(paint::PaintableMesh::PaintEpoch(), 0u);
  EXPECT_TRUE(haptics::Haptics::History().empty());
  // Played after the history check, as a new request could add an entry. The count stays at 1 only
  // if the counting player is gone.
  haptics::Haptics::Play(haptics::HapticTypes::Success, false);
  EXPECT_EQ(played, 1) << "the player stayed installed";
  EXPECT_EQ(assets::AssetLoader::ContentDirectory(), "");
  EXPECT_EQ(android::ToastQueue::Waiting(), 0u);
  EXPECT_TRUE(sdk::Continuations::Empty());
}

TEST_F(ProcessStateTest, GameStaticsReturnToTheirStart) {
  // Shared by all the subscriptions below, so one surviving subscriber is enough to make the final
  // count non-zero.
  int notified = 0;
  Delegates::musicOnOff().Add([&] { ++notified; });
  Delegates::sfxOnOff().Add([&] { ++notified; });
  Delegates::hapticsOnOff().Add([&] { ++notified; });
  Delegates::cameraMovement().Add([&](engine::Vector2) { ++notified; });
  Delegates::changePenStatus().Add([&] { ++notified; });
  LevelTextDelegates::changeLevelText().Add([&](int) { ++notified; });
  // Reads the switch as on before the store is changed to 0. Reading off after the reset therefore
  // shows that the stored value was picked up.
  ASSERT_TRUE(Constants::MusicState());
  prefs::PlayerPrefs::SetInt(PrefKeys::MusicState, 0);  // behind the switch's back, as a relaunch finds it
  Constants::SetIsMuralSelectionOpen(true);
  auto& hub = engine::GameObject::Create("Hub");
  ServiceManager::instance = &hub.AddComponent<ServiceManager>();
  FPSDisplay::Instance = &hub.AddComponent<FPSDisplay>();
  FPSDisplay::drawLabel = [](const engine::Rect&, const std::string&, const presentation::GUIStyle&) {};
  AdsManager::Instance = &hub.AddComponent<AdsManager>();
  AvoidAppOpen::flag = false;
  CalculatorHit::timerOffset = 3.0f;
  LevelManager::currentPenID = 4;
  AnalyticsManager::PlacementName = std::string("shop");
  FirebaseInitializer::hasInitialized = true;
  FirebaseRemote::defaults["key"] = 1;
  FirebaseRemote::OnFetchComplete.Add([&] { ++notified; });

  app::ResetProcessState();

  Delegates::musicOnOff().Invoke();
  Delegates::sfxOnOff().Invoke();
  Delegates::hapticsOnOff().Invoke();
  Delegates::cameraMovement().Invoke({});
  Delegates::changePenStatus().Invoke();
  LevelTextDelegates::changeLevelText().Invoke(1);
  FirebaseRemote::OnFetchComplete.Invoke();
  EXPECT_EQ(notified, 0) << "a notification kept its subscribers";
  EXPECT_FALSE(Constants::MusicState()) << "the switches were not read from the store again";
  EXPECT_FALSE(Constants::isMuralSelectionOpen());
  EXPECT_FALSE(ServiceManager::instance);
  EXPECT_FALSE(FPSDisplay::Instance);
  EXPECT_FALSE(FPSDisplay::drawLabel);
  EXPECT_FALSE(AdsManager::Instance);
  EXPECT_TRUE(AvoidAppOpen::flag);
  EXPECT_EQ(CalculatorHit::timerOffset, CalculatorHit::kDefaultTimerOffset);
  EXPECT_EQ(LevelManager::currentPenID, 0);
  // The starting value is the text "none", not an empty optional.
  EXPECT_EQ(AnalyticsManager::PlacementName, std::optional<std::string>("none"));
  EXPECT_FALSE(FirebaseInitializer::hasInitialized);
  EXPECT_TRUE(FirebaseRemote::defaults.empty());
}

// The seams through which the ads manager reaches the floors below it are installed by the
// manager and gone after the reset, so a later fixture never talks to a destroyed one.
TEST_F(ProcessStateTest, TheAdsManagersSeamsAreRemoved) {
  auto& manager = engine::GameObject::Create("Ads").AddComponent<AdsManager>();
  manager.UseAdmobAppopen = true;
  ASSERT_STREQ(AdConstants::GetAdmobTestID(AdFormat::AppOpen), "ca-app-pub-3940256099942544/9257395921");
  // The setter returns the previous sink, so this shows the manager had installed one. Passing the
  // same function again leaves a sink in place for the reset to remove; passing null here would
  // empty the final check.
  ASSERT_TRUE(FirebaseRemote::SetAdsSettingsSink(&AdsManager::SetRemoteSettings)) << "the manager installed none";
  // This hook answers true without consulting the manager, so a null test ID after the reset means
  // the hook itself is gone, not just that the manager's flag changed.
  AdConstants::SetAdmobServesAppOpen([] { return true; });

  app::ResetProcessState();

  EXPECT_EQ(AdConstants::GetAdmobTestID(AdFormat::AppOpen), nullptr) << "the app-open flag stayed installed";
  EXPECT_FALSE(FirebaseRemote::SetAdsSettingsSink(nullptr)) << "the ads settings sink stayed installed";
}

}  // namespace
