/*
 * Checks that a bridge built from a device profile answers the Java-side questions about hardware
 * and board as that device would. Each test makes a profile, passes it to MakeBridgeFor and reads
 * the result back through the two small helpers, which use the same class and member names as real
 * callers. The table of devices is also held against the catalog, so the two must be changed
 * together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "android/DeviceClasses.h"
#include "android/JavaException.h"
#include "android/ProfileCatalog.h"

namespace android {
namespace {

using ::testing::HasSubstr;

std::string Hardware(JavaBridge& bridge) { return bridge.GetStaticStringField(kBuildClass, "HARDWARE"); }

std::string Property(JavaBridge& bridge, const std::string& name) {
  return bridge.CallStaticString(kSystemPropertiesClass, "get", {name});
}

struct DeviceCase {
  std::string name;
  std::string hardware;
  std::string board;
};

TEST(DeviceClasses, EveryBuiltInProfileAnswersWithItsHardwareAndBoard) {
  // The last row shows that a profile's name need not be its board: "no-activity" reports the same
  // hardware and board as "sdm439".
  const std::vector<DeviceCase> devices{
      {"kona", "qcom", "kona"},
      {"bengal", "qcom", "bengal"},
      {"trinket", "qcom", "trinket"},
      {"sdm660", "qcom", "sdm660"},
      {"sdm439", "qcom", "sdm439"},
      {"msm8953", "qcom", "msm8953"},
      {"holi", "qcom", "holi"},
      {"mt6765", "mt6765", "mt6765"},
      {"exynos9810", "exynos9810", "exynos9810"},
      {"kirin970", "kirin970", "kirin970"},
      {"no-activity", "qcom", "sdm439"},
  };
  // The default host profile has no row because it is not an Android device, so its name is put in
  // by hand to make the comparison with the catalog complete.
  std::set<std::string> expectedNames{std::string(kDefaultProfileName)};
  for (const DeviceCase& device : devices) {
    SCOPED_TRACE(device.name);
    expectedNames.insert(device.name);
    const DeviceProfile profile = RequireProfile(device.name);
    EXPECT_EQ(profile.name, device.name);
    EXPECT_TRUE(profile.isAndroid);
    EXPECT_GT(profile.memoryMB, 0);
    EXPECT_GT(profile.clockMHz, 0);
    EXPECT_GT(profile.cores, 0);

    const auto bridge = MakeBridgeFor(profile);
    EXPECT_EQ(Hardware(*bridge), device.hardware);
    EXPECT_EQ(Property(*bridge, std::string(kBoardPlatformProperty)), device.board);
  }
  const std::vector<std::string> names = ProfileNames();
  // Comparing sets ignores order but fails in both directions, so a profile added to the catalog
  // needs a row above. A set also hides repeats, which is why the sizes are compared separately.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expectedNames);
  EXPECT_EQ(names.size(), expectedNames.size()) << "a profile name is listed twice";
}

TEST(DeviceClasses, SystemPropertiesGetServesKnownPropertiesAndEmptyForOthers) {
  DeviceProfile profile;
  profile.boardPlatform = "kona";
  // The board property is given a second, conflicting value here, and the lookup must still return
  // "kona" from boardPlatform.
  profile.systemProperties = {{"ro.product.model", "Pixel"}, {std::string(kBoardPlatformProperty), "shadowed"}};
  const auto bridge = MakeBridgeFor(profile);

  EXPECT_EQ(Property(*bridge, "ro.product.model"), "Pixel");
  EXPECT_EQ(Property(*bridge, std::string(kBoardPlatformProperty)), "kona")
      << "boardPlatform is the one source of the board";
  EXPECT_EQ(Property(*bridge, "ro.no.such.property"), "");
  EXPECT_EQ(Property(*bridge, ""), "");

  // The simulated `get` takes exactly one argument. Both none and two, a name with a fallback, are
  // reported as a missing method instead of being ignored or padded.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"ro.board.platform", "fallback"}}) {
    SCOPED_TRACE(args.size());
    try {
      bridge->CallStaticString(kSystemPropertiesClass, "get", args);
      ADD_FAILURE() << "wrong argument count accepted";
    } catch (const JavaException& e) {
      EXPECT_EQ(e.Failure(), JavaFailure::NoSuchMethod);
      EXPECT_THAT(e.what(), HasSubstr("android.os.SystemProperties.get"));
    }
  }
}

TEST(DeviceClasses, BridgeKeepsItsOwnCopyOfTheProfile) {
  // The profile lives on the heap so that the test can first alter it and then destroy it. A
  // bridge that kept a reference would answer "changed" or read freed memory.
  auto profile = std::make_unique<DeviceProfile>(RequireProfile("kona"));
  profile->systemProperties["ro.product.model"] = "Pixel";
  const auto bridge = MakeBridgeFor(*profile);
  profile->hardware = "changed";
  profile->boardPlatform = "changed";
  profile->systemProperties.clear();
  profile.reset();

  EXPECT_EQ(Hardware(*bridge), "qcom");
  EXPECT_EQ(Property(*bridge, std::string(kBoardPlatformProperty)), "kona");
  EXPECT_EQ(Property(*bridge, "ro.product.model"), "Pixel");
}

}  // namespace
}  // namespace android
