/*
 * Checks that the catalog lists the host profile first and fills it from the running machine, and
 * that unknown names are refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "android/ProfileCatalog.h"

namespace android {
namespace {

using ::testing::HasSubstr;

TEST(ProfileCatalog, HostIsTheDefaultAndDescribesThisMachine) {
  ASSERT_FALSE(ProfileNames().empty());
  EXPECT_EQ(ProfileNames().front(), kDefaultProfileName);

  const std::optional<DeviceProfile> host = FindProfile("host");
  ASSERT_TRUE(host.has_value());
  EXPECT_EQ(host->name, "host");
  EXPECT_FALSE(host->isAndroid);
  EXPECT_EQ(host->hardware, "");
  EXPECT_EQ(host->boardPlatform, "");
  EXPECT_GT(host->memoryMB, 0);
  EXPECT_GT(host->clockMHz, 0);
  EXPECT_GT(host->cores, 0);
}

TEST(ProfileCatalog, UnknownNameIsReportedByName) {
  // Names match exactly: a different case, a leading space and an empty string all count as
  // unknown.
  for (const char* name : {"nexus", "Kona", "KONA", " kona", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(FindProfile(name).has_value());
  }
  try {
    RequireProfile("nexus");
    ADD_FAILURE() << "unknown profile accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_THAT(e.what(), HasSubstr("'nexus'"));
    // Besides the rejected name, the message mentions a valid one, which helps whoever mistyped
    // it.
    EXPECT_THAT(e.what(), HasSubstr("kona"));
  }
}

}  // namespace
}  // namespace android
