// The ad settings record: its exact text form, reading texts back (missing fields keep the
// defaults, wrong shapes are refused whole), and the ads manager's RemoteSettings over the store.

#include <gtest/gtest.h>

#include "RemoteConfigFixture.h"
#include "state/PrefKeys.h"

namespace {

TEST(AdsRemoteSettingsTest, WritesTheCompactTextInFieldOrder) {
  EXPECT_EQ(AdsRemoteSettings{}.ToJson(), rctest::kDefaults);
  AdsRemoteSettings s;
  s.UseAdmobSDK = false;
  s.MRecRefreshRate = -5;  // negative values are not clamped
  EXPECT_EQ(AdsRemoteSettings::FromJson(s.ToJson(), nullptr), s);
}

TEST(AdsRemoteSettingsTest, ReadsPartialTextsAndRefusesWrongShapesWhole) {
  AdsRemoteSettings delay;
  delay.NextInterstitialDelay = 20;
  EXPECT_EQ(AdsRemoteSettings::FromJson(R"({"NextInterstitialDelay":20,"Unknown":1})", nullptr), delay);
  EXPECT_EQ(AdsRemoteSettings::FromJson("{ }", nullptr), AdsRemoteSettings{});
  for (const char* bad :
       {"", "not json", "[]", "7", R"({"UseAdmobSDK":1})", R"({"NextInterstitialDelay":"ten"})",
        R"({"NextInterstitialDelay":2.5})", R"({"BannerRefreshRate":2147483648})",
        R"({"BannerRefreshRate":-2147483649})", R"({"NextInterstitialDelay":20,"ShowInternetPopup":null})",
        R"({"NextInterstitialDelay":1e400})", R"({"UseAdmobSDK":-1e400})"}) {
    std::string error;
    EXPECT_FALSE(AdsRemoteSettings::FromJson(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

// A field holding a deeply nested or very long value is refused with a short message: the
// message quotes an excerpt, never the whole value.
TEST(AdsRemoteSettingsTest, RefusesHostileValuesWithABoundedMessage) {
  const std::string deep = R"({"UseAdmobSDK":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  const std::string shallowButDeepEnough = R"({"UseAdmobSDK":)" + std::string(60, '[') + std::string(60, ']') + "}";
  const std::string longText = R"({"UseAdmobSDK":")" + std::string(2000000, 'x') + R"("})";
  for (const std::string* text : {&deep, &shallowButDeepEnough, &longText}) {
    std::string error;
    EXPECT_FALSE(AdsRemoteSettings::FromJson(*text, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
  }
}

class RemoteSettingsTest : public RemoteConfigFixture {};

TEST_F(RemoteSettingsTest, FirstReadStoresAndSavesTheManagersDefaults) {
  engine::GameObject& go = engine::GameObject::Create("AdsManager");
  go.AddComponent<AdsManager>().DefaultAdsSettings.BannerRefreshRate = 30;
  const std::string text = AdsRemoteSettings{true, true, true, true, 10, 30, 10}.ToJson();
  EXPECT_EQ(AdsManager::RemoteSettings().BannerRefreshRate, 30);
  EXPECT_EQ(store_->GetString(PrefKeys::Remote_AdSettings), text);
  EXPECT_FALSE(store_->IsDirty());  // saved at once
  EXPECT_TRUE(log_.Has("Local AdSettings : " + text));
}

TEST_F(RemoteSettingsTest, AStoredTextIsUsedAndAPoisonedOneIsReplaced) {
  prefs::PlayerPrefs::SetString(PrefKeys::Remote_AdSettings, R"({"NextInterstitialDelay":25})");
  EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, 25);
  ForgetAdSettings();
  engine::GameObject::Create("AdsManager").AddComponent<AdsManager>();
  prefs::PlayerPrefs::SetString(PrefKeys::Remote_AdSettings, "not json");
  EXPECT_EQ(AdsManager::RemoteSettings(), AdsRemoteSettings{});
  EXPECT_EQ(store_->GetString(PrefKeys::Remote_AdSettings), rctest::kDefaults);
  EXPECT_TRUE(log_.Has(std::string("Local AdSettings : ") + rctest::kDefaults));
}

// Stored texts that the JSON library itself refuses in other ways than a syntax fault: the
// defaults apply and the key is rewritten, so the next launch reads it again.
TEST_F(RemoteSettingsTest, AStoredTextWithAHostileValueIsReplacedByTheDefaults) {
  for (const std::string& poisoned :
       {std::string(R"({"NextInterstitialDelay":1e400})"),
        R"({"BannerRefreshRate":)" + std::string(100000, '[') + std::string(100000, ']') + "}"}) {
    ForgetAdSettings();
    // Switched off before its first frame, so it starts no services in the next case's frame.
    engine::GameObject& go = engine::GameObject::Create("AdsManager");
    go.AddComponent<AdsManager>();
    go.SetActive(false);
    prefs::PlayerPrefs::SetString(PrefKeys::Remote_AdSettings, poisoned);
    EXPECT_EQ(AdsManager::RemoteSettings(), AdsRemoteSettings{});
    EXPECT_EQ(store_->GetString(PrefKeys::Remote_AdSettings), rctest::kDefaults);
    engine::Destroy(go);
  }
}

// Before the manager exists (or after it is gone) a read answers the record's defaults and keeps
// and stores nothing: the manager's own defaults win on the first read it is there for.
TEST_F(RemoteSettingsTest, WithNoLiveManagerTheRecordDefaultsServeAndNothingIsStored) {
  struct Case {
    const char* name;
    const char* stored;  // nullptr: nothing stored
  };
  for (const Case c : {Case{"nothing stored", nullptr}, Case{"an unreadable text", "not json"}}) {
    SCOPED_TRACE(c.name);
    prefs::PlayerPrefs::DeleteKey(PrefKeys::Remote_AdSettings);
    if (c.stored) prefs::PlayerPrefs::SetString(PrefKeys::Remote_AdSettings, c.stored);
    store_->Save();
    ForgetAdSettings();
    ASSERT_FALSE(AdsManager::Instance);
    EXPECT_EQ(AdsManager::RemoteSettings(), AdsRemoteSettings{});
    EXPECT_EQ(AdsManager::RemoteSettings(), AdsRemoteSettings{});
    EXPECT_EQ(prefs::PlayerPrefs::HasKey(PrefKeys::Remote_AdSettings), c.stored != nullptr);
    if (c.stored) {
      EXPECT_EQ(store_->GetString(PrefKeys::Remote_AdSettings), c.stored);
    }
    EXPECT_FALSE(store_->IsDirty());

    engine::GameObject& go = engine::GameObject::Create("AdsManager");
    AdsManager& ads = go.AddComponent<AdsManager>();
    ads.DefaultAdsSettings.NextInterstitialDelay = 4;
    EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, 4);
    EXPECT_EQ(store_->GetString(PrefKeys::Remote_AdSettings), ads.DefaultAdsSettings.ToJson());
    go.SetActive(false);  // gone before its first frame: it starts no services
    engine::Destroy(go);
    engine_->RunFrames(1);
  }
}

TEST_F(RemoteSettingsTest, SettingAdoptsStoresWithoutSavingAndLogs) {
  AdsRemoteSettings s;
  s.NextInterstitialDelay = 3;
  store_->Save();
  AdsManager::SetRemoteSettings(s);
  EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, 3);
  EXPECT_EQ(store_->GetString(PrefKeys::Remote_AdSettings), s.ToJson());
  EXPECT_TRUE(store_->IsDirty());  // committed with the frame, not at once
  EXPECT_TRUE(log_.Has("Cloud AdSettings : " + s.ToJson()));
  ForgetAdSettings();  // the manager went away: the next read reloads the stored text
  EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, 3);
}

}  // namespace
