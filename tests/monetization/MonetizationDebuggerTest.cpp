// The hidden log switch, clicked where the player's finger would be: the screen's bottom-right
// corner (the engine's screen origin is bottom-left).

#include "MonetizationTestSupport.h"
#include "engine/GameObject.h"
#include "monetization/AdsManager.h"
#include "monetization/MonetizationDebugger.h"
#include "servicebase/AdConstants.h"

namespace monetization::testing {
namespace {

class MonetizationDebuggerTest : public MonetizationTest {
 protected:
  void SetUp() override {
    MonetizationTest::SetUp();
    android::Android::StartActivity();
    engine.draw = [this] { engine.CallOnGUI(); };  // as the backend's drawing pass does
    engine::Log::SetEnabled(false);                // as the hub does on its first frame
  }
  // A tap at an engine screen position (origin bottom-left).
  void Tap(float x, float y) {
    engine.input().PointerDown(0, {x, y});
    engine.Tick(1.0f / 60.0f);
    engine.input().PointerUp(0);
    engine.Tick(1.0f / 60.0f);
  }
  void TapBottomRight() { Tap(static_cast<float>(engine.screenWidth) - 5.0f, 5.0f); }
  int Toasts() { return static_cast<int>(host.Log("android.toast").Count("show")); }
};

TEST_F(MonetizationDebuggerTest, TheFifthTapInTheBottomRightEnablesLogsOnceAndOthersOnlyCount) {
  auto& debugger = engine::GameObject::Create("MonetizationDebugger").AddComponent<MonetizationDebugger>();
  const float w = static_cast<float>(engine.screenWidth), h = static_cast<float>(engine.screenHeight);
  EXPECT_FLOAT_EQ(debugger.bottomRight.x, 0.8f * w);
  EXPECT_FLOAT_EQ(debugger.bottomRight.y, 0.75f * h);
  engine.RunFrames(1);

  Tap(w - 5.0f, h - 5.0f);  // the top-right corner is not the button
  Tap(0.7f * w, 5.0f);      // left of it
  EXPECT_EQ(debugger.logsCount, 0);
  for (int i = 0; i < 4; ++i) TapBottomRight();
  EXPECT_EQ(debugger.logsCount, 4);
  EXPECT_EQ(Toasts(), 0);
  EXPECT_FALSE(AdConstants::UseLogs());
  EXPECT_FALSE(engine::Log::enabled());

  TapBottomRight();
  EXPECT_EQ(Toasts(), 1);
  EXPECT_EQ(host.Log("android.toast").Entries("show")[0]["text"], "Logs Enabled");
  EXPECT_EQ(prefs::PlayerPrefs::GetInt("UseLogs", 0), 1);
  EXPECT_TRUE(engine::Log::enabled());

  TapBottomRight();
  EXPECT_EQ(debugger.logsCount, 6);
  EXPECT_EQ(Toasts(), 1) << "the sixth tap only counts";
}

TEST_F(MonetizationDebuggerTest, TheButtonIsGoneTenSecondsAfterItsFirstFrame) {
  engine::Ref<engine::GameObject> go = &engine::GameObject::Create("MonetizationDebugger");
  go->AddComponent<MonetizationDebugger>();
  engine.RunSeconds(9.9f, 1.0f / 60.0f);
  EXPECT_TRUE(go);
  engine.RunSeconds(0.2f, 1.0f / 60.0f);
  EXPECT_FALSE(go);
}

TEST_F(MonetizationDebuggerTest, TheAdsManagerMakesItOnlyOnTheFirstLaunch) {
  for (int launch = 1; launch <= 2; ++launch) {
    engine::Engine game;  // a new process on the same store
    engine::GameObject::Create("Ads Manager").AddComponent<AdsManager>();
    game.RunFrames(2);
    EXPECT_EQ(engine::GameObject::Find("MonetizationDebugger") != nullptr, launch == 1) << "launch " << launch;
    EXPECT_TRUE(ThreadDispatcher::isInitialized());
    EXPECT_TRUE(AdConstants::PolicyAccepted());
    AdsManager::Instance = nullptr;
  }
}

}  // namespace
}  // namespace monetization::testing
