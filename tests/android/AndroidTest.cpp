/*
 * Checks that the process starts on the host profile and that switching profiles changes what the
 * shared bridge answers. The profile and the bridge are process-wide state, so a switch made by
 * one test would be seen by the next unless it is undone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "android/Android.h"
#include "android/DeviceClasses.h"
#include "android/LambdaJavaClass.h"
#include "android/ProfileCatalog.h"

namespace android {
namespace {

// Puts the process back on the host device so tests sharing a process stay independent.
class AndroidTest : public ::testing::Test {
 protected:
  void TearDown() override { Android::UseProfile(RequireProfile("host")); }
};

TEST_F(AndroidTest, StartsOnTheHostProfile) {
  EXPECT_EQ(Android::Profile().name, kDefaultProfileName);
  EXPECT_FALSE(Android::Profile().isAndroid);
  EXPECT_EQ(Android::Bridge().GetStaticStringField(kBuildClass, "HARDWARE"), "");
  EXPECT_EQ(Android::Bridge().CallStaticString(kSystemPropertiesClass, "get", {std::string(kBoardPlatformProperty)}),
            "");
}

TEST_F(AndroidTest, UseProfileSwitchesDeviceAndKeepsOtherClasses) {
  JavaBridge& bridge = Android::Bridge();
  // Both references are taken before the switch and compared by address after it. UseProfile must
  // therefore update the profile and bridge in place, because callers may hold on to them.
  const DeviceProfile& profile = Android::Profile();
  // This class is no part of the device description, so a switch that rebuilt the bridge from the
  // profile alone would drop it.
  auto logger = std::make_unique<LambdaJavaClass>();
  logger->SetStaticString("TAG", "game");
  bridge.Register("test.Logger", std::move(logger));

  Android::UseProfile(RequireProfile("mt6765"));
  EXPECT_EQ(&Android::Bridge(), &bridge);
  EXPECT_EQ(&Android::Profile(), &profile);
  EXPECT_EQ(profile.name, "mt6765");
  EXPECT_TRUE(profile.isAndroid);
  EXPECT_EQ(bridge.GetStaticStringField(kBuildClass, "HARDWARE"), "mt6765");
  EXPECT_EQ(bridge.CallStaticString(kSystemPropertiesClass, "get", {std::string(kBoardPlatformProperty)}), "mt6765");
  EXPECT_EQ(bridge.GetStaticStringField("test.Logger", "TAG"), "game");

  // Re-applying the current profile through its own reference must not lose it.
  Android::UseProfile(Android::Profile());
  EXPECT_EQ(profile.name, "mt6765");
  EXPECT_EQ(bridge.GetStaticStringField(kBuildClass, "HARDWARE"), "mt6765");
}

}  // namespace
}  // namespace android
