// The tagged log bridge, the package's stored flags and test ad units, and toasts.

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "MonetizationTestSupport.h"
#include "android/LambdaJavaClass.h"
#include "android/ServiceClasses.h"
#include "engine/GameObject.h"
#include "monetization/AdsManager.h"
#include "servicebase/AdConstants.h"
#include "servicebase/DebugAds.h"
#include "servicebase/MobileToast.h"

namespace monetization::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using DebugAdsTest = MonetizationTest;

// The table holds the log function as a pointer, so one loop covers all three levels. The
// comparison is on the whole line: an empty message still leaves the space after the bracket, as
// in "[InAppReview] ", and brackets inside a message pass through unchanged.
TEST_F(DebugAdsTest, EachLevelHandsTheLoggerExactlyTagInBracketsSpaceMessage) {
  struct Case {
    void (*log)(DebugTag, std::string_view);
    const char* method;
    DebugTag tag;
    const char* message;
    const char* line;
  };
  const Case cases[] = {
      {&DebugAds::Log, "logMessage", DebugTag::Consent, "x", "[Consent] x"},
      {&DebugAds::Log, "logMessage", DebugTag::SDK, "Initializing Admob...", "[SDK] Initializing Admob..."},
      {&DebugAds::LogWarning, "logWarning", DebugTag::GameAnalytics, "slow", "[GameAnalytics] slow"},
      {&DebugAds::LogError, "logError", DebugTag::InAppReview, "", "[InAppReview] "},
      {&DebugAds::LogError, "logError", DebugTag::Dispatcher, "[nested] text", "[Dispatcher] [nested] text"},
  };
  for (const Case& c : cases) {
    // Without clearing, the second LogError case would find the first one's line too and the count
    // of one would fail.
    host.Log("android.logger").Clear();
    c.log(c.tag, c.message);
    // Entries are picked by method name, so a message sent at the wrong level gives an empty list,
    // and the assertion on the size stops the test before lines[0] is read.
    const auto lines = host.Log("android.logger").Entries(c.method);
    ASSERT_EQ(lines.size(), 1u) << c.line;
    EXPECT_EQ(lines[0]["text"], c.line);
  }
}

TEST_F(DebugAdsTest, EveryTagPrintsByName) {
  // The position in this array is the enum's numeric value, so a reordered or inserted DebugTag
  // needs the same change here.
  const char* names[] = {"SDK",        "Admob",         "Applovin",    "Consent",     "Firebase",
                         "Appmetrica", "GameAnalytics", "CustomEvent", "InAppReview", "Dispatcher"};
  for (int i = 0; i < 10; ++i) EXPECT_STREQ(ToString(static_cast<DebugTag>(i)), names[i]);
}

TEST_F(DebugAdsTest, AnExceptionIsLoggedAsAnErrorWithItsMessage) {
  // The exception is built but not thrown, and the expected line ends right after "StackTrace : "
  // with nothing behind it.
  DebugAds::LogException(DebugTag::Firebase, std::runtime_error("fetch failed"));
  EXPECT_THAT(host.Log("android.logger").Entries("logError"),
              ElementsAre(::testing::Truly([](const nlohmann::ordered_json& e) {
                return e["text"] == "[Firebase] Exception > Message : fetch failed, StackTrace : ";
              })));
}

TEST_F(DebugAdsTest, LogsFromAnSdkThreadAreRecordedOnThatThread) {
  // The join makes the record complete before it is read. No frame is run afterwards, so the line
  // has to come from the thread itself and not from a later drain on the main thread.
  std::thread([] { DebugAds::Log(DebugTag::Admob, "loaded"); }).join();
  const auto lines = host.Log("android.logger").Entries("logMessage");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0]["thread"], "main");
}

using AdConstantsTest = MonetizationTest;

TEST_F(AdConstantsTest, StoredFlagsCountOnlyWhenExactlyOne) {
  struct Case {
    std::optional<int> stored;
    bool set;
  };
  // The nullopt case leaves both keys absent, which must read the same as a stored 0. The values 2
  // and -1 rule out a plain "not zero" test.
  for (const Case& c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
    store->DeleteAll();
    if (c.stored) {
      prefs::PlayerPrefs::SetInt("PrivacyPolicy", *c.stored);
      prefs::PlayerPrefs::SetInt("UseLogs", *c.stored);
    }
    // In a failure message, -99 stands for the absent key.
    EXPECT_EQ(AdConstants::PolicyAccepted(), c.set) << c.stored.value_or(-99);
    EXPECT_EQ(AdConstants::UseLogs(), c.set) << c.stored.value_or(-99);
  }
  // The loop's last case left UseLogs stored as -1, which reads as off, so only the editor flag
  // can turn the answer to true here.
  engine.app().isEditor = true;
  EXPECT_TRUE(AdConstants::UseLogs()) << "always on inside the editor";
}

TEST_F(AdConstantsTest, AcceptingAndEnablingAreSavedAtOnce) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("tp-adconstants-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    auto disk = prefs::PreferenceStore::Open(dir);
    prefs::PlayerPrefs::Bind(disk.get());
    AdConstants::AcceptPolicy();
    AdConstants::EnableLogs();
    // Read the file with a second connection before this one commits anything else: what a
    // process killed right now would leave behind.
    auto reader = prefs::PreferenceStore::Open(dir);
    // The default of 0 makes a key that was not yet written fail the check.
    EXPECT_EQ(reader->GetInt("PrivacyPolicy", 0), 1);
    EXPECT_EQ(reader->GetInt("UseLogs", 0), 1);
    // Bind takes a plain pointer, and disk is destroyed at the closing brace, so the fixture's
    // store has to be bound again first. The checks above are EXPECT, not ASSERT, so a failure
    // still reaches this line.
    prefs::PlayerPrefs::Bind(store.get());
  }
  std::filesystem::remove_all(dir);
}

TEST_F(AdConstantsTest, InternetAvailableFollowsTheEngineReachability) {
  using R = engine::NetworkReachability;
  for (auto [r, online] : {std::pair{R::ReachableViaLocalAreaNetwork, true},
                           std::pair{R::ReachableViaCarrierDataNetwork, true}, std::pair{R::NotReachable, false}}) {
    engine.app().internetReachability = r;
    EXPECT_EQ(AdConstants::InternetAvailable(), online) << engine::ToString(r);
  }
}

TEST_F(AdConstantsTest, AdmobTestUnitsPerFormat) {
  EXPECT_STREQ(AdConstants::GetAdmobTestID(AdFormat::Banner), "ca-app-pub-3940256099942544/6300978111");
  EXPECT_STREQ(AdConstants::GetAdmobTestID(AdFormat::MRec), "ca-app-pub-3940256099942544/6300978111");
  EXPECT_STREQ(AdConstants::GetAdmobTestID(AdFormat::Interstitial), "ca-app-pub-3940256099942544/1033173712");
  EXPECT_STREQ(AdConstants::GetAdmobTestID(AdFormat::Rewarded), "ca-app-pub-3940256099942544/5224354917");
  EXPECT_STREQ(AdConstants::GetAdmobTestID(AdFormat::NativeAd), "ca-app-pub-3940256099942544/2247696110");
  EXPECT_STREQ(AdConstants::GetAdmobTestID(AdFormat::CollapsibleBanner), "ca-app-pub-3940256099942544/2014213617");
  EXPECT_EQ(AdConstants::GetAdmobTestID(static_cast<AdFormat>(7)), nullptr);
  // This has to come before the manager is created. The app-open unit depends on the manager: null
  // without one, null while UseAdmobAppopen is off, and the unit once it is on, with no frame
  // needed in between.
  EXPECT_EQ(AdConstants::GetAdmobTestID(AdFormat::AppOpen), nullptr) << "no ads manager";
  auto& manager = engine::GameObject::Create("Ads").AddComponent<AdsManager>();
  EXPECT_EQ(AdConstants::GetAdmobTestID(AdFormat::AppOpen), nullptr) << "AdMob is not the app-open network";
  manager.UseAdmobAppopen = true;
  EXPECT_STREQ(AdConstants::GetAdmobTestID(AdFormat::AppOpen), "ca-app-pub-3940256099942544/9257395921");
}

using MobileToastTest = MonetizationTest;

TEST_F(MobileToastTest, WithAnActivityTheToastIsQueuedForTheScreenWithItsLength) {
  android::Android::StartActivity();
  MobileToast::Show("Video Ad not Available!", false);
  MobileToast::Show("Loading Consent!", true);
  const auto shown = host.Log("android.toast").Entries("show");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]["length"], "SHORT");
  EXPECT_EQ(shown[1]["length"], "LONG");
  EXPECT_EQ(shown[1]["shown"], true);
  // Toasts come out in the order they were shown: the false argument gave SHORT and 2.0 seconds,
  // the true one LONG and 3.5.
  auto first = android::ToastQueue::Take();
  auto second = android::ToastQueue::Take();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->text, "Video Ad not Available!");
  EXPECT_DOUBLE_EQ(first->seconds(), 2.0);
  EXPECT_DOUBLE_EQ(second->seconds(), 3.5);
}

TEST_F(MobileToastTest, WithoutAnActivityNothingIsShownAndOneErrorLineIsWritten) {
  // The fixture's SetUp stopped the activity. The call is still recorded, with shown false and a
  // reason, and on the main thread its error line is in the engine log without a frame being run.
  EXPECT_NO_THROW(MobileToast::Show("Sorry, No Internet Connection!", false));
  EXPECT_EQ(android::ToastQueue::Waiting(), 0u);
  const auto shown = host.Log("android.toast").Entries("show");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["shown"], false);
  EXPECT_EQ(shown[0]["reason"], "no activity");
  EXPECT_TRUE(engine::Log::Contains("no current activity"));
}

TEST_F(MobileToastTest, AJavaErrorIsCaughtAndLoggedNeverThrown) {
  android::Android::StartActivity();
  auto broken = std::make_unique<android::LambdaJavaClass>();
  // LENGTH_SHORT is defined so that the failure comes from makeText and not from a missing
  // constant.
  broken->SetStaticInt("LENGTH_SHORT", 0)
      .SetStaticMethod("makeText", [](std::span<const android::JavaValue>) -> android::JavaValue {
        throw std::runtime_error("RuntimeException: no looper");
      });
  android::Android::Bridge().Register(std::string(android::kToastClass), std::move(broken));
  EXPECT_NO_THROW(MobileToast::Show("Logs Enabled", false));
  // The bridge outlives this test, so the replacement is undone before the checks below, where
  // at(0) would throw on an empty list and skip the rest.
  android::RegisterServiceClasses(android::Android::Bridge());  // the real class back for the other tests
  EXPECT_TRUE(engine::Log::Contains("MobileToast: RuntimeException: no looper"));
  EXPECT_EQ(host.Log("android.toast").Entries("show").at(0)["reason"], "error");
  EXPECT_EQ(android::ToastQueue::Waiting(), 0u);
}

TEST_F(MobileToastTest, AToastFromAnSdkThreadShowsThereAndItsErrorLineReachesTheLogThroughTheDispatcher) {
  ThreadDispatcher::Initialize();
  // No activity is started, so this call fails on the SDK thread and produces the error line.
  // After the join that line is still only queued; the frame run below drains the queue and writes
  // it.
  std::thread([] { MobileToast::Show("No Internet Connection!", false); }).join();
  EXPECT_FALSE(engine::Log::Contains("no current activity")) << "the engine log is the main thread's";
  engine.RunFrames(1);
  EXPECT_TRUE(engine::Log::Contains("no current activity"));
}

}  // namespace
}  // namespace monetization::testing
