// The hub's A/B variant in the built game: once Firebase is set up the remote settings are
// fetched and the variant resolved, and the hub's AdDelayTestingScenario follows it.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "analytics/FirebaseAnalyticsManager.h"
#include "remoteconfig/RemoteConfigTestSupport.h"
#include "scenes/ServiceHub.h"
#include "sdk/RemoteConfigClient.h"
#include "state/PrefKeys.h"
#include "support/GameTest.h"

namespace {

// Runs the built hub against a client whose answers come from a JSON file in the temp folder, and
// counts its fetches through the record callback. Each test calls Hub() once its preferences are
// as wanted, then pumps the engine until a key or the scenario shows the answer has landed, and
// checks the values after that. The client is installed globally by raw pointer while the fixture
// owns it, so it has to outlive its installation.
class ServiceHubVariantTest : public GameTest {
 protected:
  ServiceHubVariantTest() {
    file_ = std::filesystem::temp_directory_path() / ("hub-variant-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file_) << R"({"parameters":{"Variant":"1","AdsSettings":{"NextInterstitialDelay":20}}})";
    sdk::RemoteConfigClient::Options o;
    o.installationId = "0123456789abcdef0123456789abcdef";
    o.record = [this](bool, std::string_view op, const nlohmann::ordered_json&) {
      if (op == "remoteConfig.fetch") ++fetches_;
    };
    client_ = std::make_unique<sdk::RemoteConfigClient>(sdk::MakeFileBackend(file_.string()), o);
    sdk::RemoteConfig::Install(client_.get());
  }
  ~ServiceHubVariantTest() override {
    // Uninstalled before the reset, or the global would point at a destroyed client for a moment.
    sdk::RemoteConfig::Install(nullptr);
    client_.reset();
    std::filesystem::remove(file_);
  }
  ServiceManager& Hub() {
    scenes::BuildServiceHub();
    return *ServiceManager::instance;
  }

  std::filesystem::path file_;
  std::atomic<int> fetches_{0};
  std::unique_ptr<sdk::RemoteConfigClient> client_;
};

TEST_F(ServiceHubVariantTest, AFirstLaunchFetchesStoresAndAppliesTheVariant) {
  ServiceManager& hub = Hub();
  ASSERT_TRUE(hub.firebaseRemoteConfig);
  // No frame has been pumped yet, so the scenario is still 0 although the file says "1".
  EXPECT_EQ(hub.AdDelayTestingScenario(), 0);
  ASSERT_TRUE(rctest::PumpUntil(E(), [&] { return prefs::PlayerPrefs::HasKey(PrefKeys::ABTestID_ANDROID); }));
  E().RunFrames(2);
  EXPECT_EQ(prefs::PlayerPrefs::GetString(PrefKeys::ABTestID_ANDROID), "1");
  EXPECT_EQ(hub.AdDelayTestingScenario(), 1);
  EXPECT_EQ(fetches_, 2);  // the remote settings and the variant
  ASSERT_TRUE(rctest::PumpUntil(E(), [&] { return prefs::PlayerPrefs::HasKey(PrefKeys::Remote_AdSettings); }));
  EXPECT_NE(prefs::PlayerPrefs::GetString(PrefKeys::Remote_AdSettings).find("\"NextInterstitialDelay\":20"),
            std::string::npos);
}

TEST_F(ServiceHubVariantTest, ALaterLaunchTakesTheStoredVariantAndAsksOnlyForTheSettings) {
  // "2" differs from the file's "1", so a scenario of 2 can only have come from the stored value.
  prefs::PlayerPrefs::SetString(PrefKeys::ABTestID_ANDROID, "2");
  ServiceManager& hub = Hub();
  ASSERT_TRUE(rctest::PumpUntil(E(), [&] { return hub.AdDelayTestingScenario() == 2; }));
  ASSERT_TRUE(rctest::PumpUntil(E(), [&] { return prefs::PlayerPrefs::HasKey(PrefKeys::Remote_AdSettings); }));
  EXPECT_EQ(fetches_, 1);
  EXPECT_EQ(prefs::PlayerPrefs::GetString(PrefKeys::ABTestID_ANDROID), "2");
}

}  // namespace
