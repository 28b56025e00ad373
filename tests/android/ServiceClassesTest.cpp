// The bridge's objects and the simulated classes the service layer calls: Toast, Intent with the
// activity's startActivity, WifiManager, the Logger and DeviceInfo support classes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "android/Android.h"
#include "android/DeviceClasses.h"
#include "android/JavaException.h"
#include "android/ProfileCatalog.h"
#include "android/ServiceClasses.h"
#include "android/ToastQueue.h"
#include "services/ServiceHost.h"

namespace android {
namespace {

class ServiceClassesTest : public ::testing::Test {
 protected:
  // The toast queue is static and outlives the fixture, so it is emptied both before and after
  // each test; a toast left behind would upset the Waiting and Take checks.
  void SetUp() override {
    RegisterServiceClasses(bridge);
    RegisterDeviceClasses(bridge, RequireProfile("kona"));
    ToastQueue::Clear();
  }
  void TearDown() override { ToastQueue::Clear(); }
  // Members are built in order and destroyed in reverse, so the host exists before the bridge and
  // outlasts it. Calls made through the bridge turn up in this host's logs.
  services::ServiceHost host;
  JavaBridge bridge;
};

TEST_F(ServiceClassesTest, AToastIsMadeOnTheActivityAndShownByItsInstanceMethod) {
  EXPECT_EQ(bridge.GetStaticIntField(kToastClass, "LENGTH_SHORT"), 0);
  EXPECT_EQ(bridge.GetStaticIntField(kToastClass, "LENGTH_LONG"), 1);
  const JavaObjectRef activity = MakeActivity();
  // makeText hands back an object and queues nothing; the toast enters the queue when `show` is
  // called on that object. The final 0 is LENGTH_SHORT, which is why isLong is false below.
  const JavaValue toast = bridge.CallStaticMethod(kToastClass, "makeText", {activity, std::string("Logs Enabled"), 0});
  ASSERT_TRUE(std::holds_alternative<JavaObjectRef>(toast));
  EXPECT_EQ(ToastQueue::Waiting(), 0u) << "made, not yet shown";
  bridge.CallMethod(std::get<JavaObjectRef>(toast), "show");
  const auto shown = ToastQueue::Take();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->text, "Logs Enabled");
  EXPECT_FALSE(shown->isLong);
  EXPECT_EQ(host.Log("android.toast").Count("show"), 1u);
}

TEST_F(ServiceClassesTest, BadCallsFailAsJavaWould) {
  const JavaObjectRef activity = MakeActivity();
  // Turns the outcome of a call into text, so each case becomes one substring check. A call that
  // does not throw yields "no exception", which matches none of the expected texts and reads
  // clearly in the failure output.
  auto failure = [](auto&& call) {
    try {
      call();
    } catch (const JavaException& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  EXPECT_THAT(failure([&] {
                bridge.CallStaticMethod(kToastClass, "makeText", {JavaObjectRef{}, std::string("x"), 0});
              }),
              ::testing::HasSubstr("NullPointerException"));
  // Arguments are counted from 1, so the number 5 in the text position is argument 2.
  EXPECT_THAT(failure([&] {
                bridge.CallStaticMethod(kToastClass, "makeText", {activity, 5, 0});
              }),
              ::testing::HasSubstr("argument 2 must be a String"));
  EXPECT_THAT(failure([&] { bridge.GetStaticIntField(kToastClass, "LENGTH_MEDIUM"); }),
              ::testing::HasSubstr("NoSuchFieldError"));
  EXPECT_THAT(failure([&] { bridge.CallMethod(nullptr, "show"); }), ::testing::HasSubstr("NullPointerException"));
  EXPECT_THAT(failure([&] { bridge.CallMethod(activity, "finishAffinity"); }),
              ::testing::HasSubstr("NoSuchMethodError"));
  // A toast comes from makeText and has no constructor here, and "<init>" is the name the JVM
  // gives constructors.
  EXPECT_THAT(failure([&] { bridge.NewObject(kToastClass); }), ::testing::HasSubstr("<init>"));
}

TEST_F(ServiceClassesTest, TheWifiPickerIntentIsStartedOnTheActivity) {
  const std::string action = bridge.GetStaticStringField(kWifiManagerClass, "ACTION_PICK_WIFI_NETWORK");
  EXPECT_EQ(action, "android.net.wifi.PICK_WIFI_NETWORK");
  const JavaObjectRef intent = bridge.NewObject(kIntentClass);
  const JavaValue same = bridge.CallMethod(intent, "setAction", {action});
  // Comparing the references tests identity, so a copy with the same action would fail. Java code
  // relies on this to chain calls on an intent.
  EXPECT_EQ(std::get<JavaObjectRef>(same), intent) << "setAction returns the intent itself";
  bridge.CallMethod(MakeActivity(), "startActivity", {intent});
  const auto started = host.Log("android.intent").Entries("startActivity");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0]["action"], action);
}

TEST_F(ServiceClassesTest, TheAdvertisingIdIsStablePerDeviceAndNeedsAnActivity) {
  const JavaObjectRef activity = MakeActivity();
  const std::string id =
      std::get<std::string>(bridge.CallStaticMethod(kDeviceInfoClass, "getAdvertisingId", {activity}));
  // The pattern is that of a version 4 UUID: the third group starts with 4 and the fourth with 8,
  // 9, a or b.
  EXPECT_THAT(id, ::testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
  // The id is worked out from the profile, so the same device gets the same id without anything
  // being stored, and another device gets a different one.
  EXPECT_EQ(id, AdvertisingIdOf(RequireProfile("kona")));
  EXPECT_NE(id, AdvertisingIdOf(RequireProfile("bengal")));
  EXPECT_THROW(bridge.CallStaticMethod(kDeviceInfoClass, "getAdvertisingId", {JavaObjectRef{}}), JavaException);
}

TEST_F(ServiceClassesTest, TheLoggerRecordsEachLineFromAnyThread) {
  std::vector<std::thread> threads;
  // Four threads log 100 lines each, so exactly 400 entries are expected; a lower count would mean
  // that simultaneous calls lost lines. The joins must come before the count, or it could be taken
  // while lines are still being written.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([this] {
      for (int i = 0; i < 100; ++i) bridge.CallStatic(kLoggerClass, "logWarning", {std::string("[SDK] w")});
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(host.Log("android.logger").Count("logWarning"), 400u);
  EXPECT_THROW(bridge.CallStatic(kLoggerClass, "logMessage", {std::string("a"), std::string("b")}), JavaException);
}

// This works on the process-wide Android state and not on a fixture's own bridge, so it ends by
// restoring the host profile itself.
TEST(CurrentActivity, FollowsTheWindowAndTheDeviceProfile) {
  Android::UseProfile(RequireProfile("kona"));
  Android::StartActivity();
  EXPECT_TRUE(Android::Bridge().CurrentActivity());
  Android::StopActivity();
  EXPECT_FALSE(Android::Bridge().CurrentActivity());
  // The activity was stopped before this switch and is started again after it, so the missing
  // activity is due to the profile and not to a start that never happened.
  Android::UseProfile(RequireProfile("no-activity"));
  Android::StartActivity();
  EXPECT_FALSE(Android::Bridge().CurrentActivity()) << "this device never has one";
  Android::UseProfile(RequireProfile("host"));
}

}  // namespace
}  // namespace android
