// Revenue to AppMetrica, Adjust and Firebase, the custom-event builder and the consent update,
// read from what the simulated services received.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/AppmetricaAnalytics.h"
#include "analytics/FirebaseAnalyticsX.h"
#include "analytics/FirebaseInitializer.h"

namespace analytics_test {
namespace {

using nlohmann::ordered_json;

// The float nearest to 1.234567, widened to double. The extra digits come from that widening, so
// comparing with a plain 1.234567 would fail.
constexpr double kAmount1234567 = 1.2345670461654663;  // 1234567 micros in single precision

struct RevenueCase {
  const char* what;
  bool admob;  // AdMob paid value, else a MAX ad
  AdFormat format;
  // Absent and empty are different cases: an empty name is reported as an empty placement, an
  // absent one leaves the field out.
  std::optional<std::string> placementName;
  ordered_json adjust;
  ordered_json appmetrica;
};

class RevenueTest : public AnalyticsTest {
 protected:
  // Googletest builds a new fixture for each test, so every case here begins with fresh services
  // and without Analytics::Initialize. Firebase stays unset until a test calls FirebaseInitializer
  // itself.
  RevenueTest() { Restart(false); }

  void Report(const RevenueCase& c) {
    // PlacementName is static and keeps its value between calls, so it is set for every case,
    // including those whose format ignores it.
    AnalyticsManager::PlacementName = c.placementName;
    if (c.admob) {
      sdk::AdValue value;
      value.Value = 1234567;
      AnalyticsManager::ReportRevenue_Admob(&value, AdImpressionData("U", c.format));
    } else {
      sdk::MaxAdInfo info;
      info.AdUnitIdentifier = "M";
      info.NetworkName = "AppLovin";
      info.Revenue = 0.0125;
      AnalyticsManager::ReportRevenue_Applovin(&info, c.format);
    }
  }
};

// The unit is the format's name, an underscore and the ad unit id, so a banner on unit U is
// expected as Banner_U.
ordered_json Adjust(const char* source, double revenue, const char* network, const std::string& unit) {
  return {{"source", source},
          {"revenue", revenue},
          {"currency", "USD"},
          {"adRevenueNetwork", network},
          {"adRevenueUnit", unit}};
}
ordered_json Metrica(double amount, const char* type, const char* network, const char* unit,
                     std::optional<std::string> placement) {
  ordered_json j = {
      {"amount", amount}, {"currency", "USD"}, {"adType", type}, {"adNetwork", network}, {"adUnitId", unit}};
  // ordered_json compares its keys in order as well as by value, so the placement has to be
  // appended after the five fixed fields.
  if (placement) j["adPlacementName"] = *placement;
  return j;
}

TEST_F(RevenueTest, EachNetworkAndFormatReachesAdjustAndAppMetricaAsTheTablesSay) {
  // AppMetrica's placement depends on the format. Interstitial and rewarded take PlacementName in
  // lower case, banners are fixed to adaptive or collapsible, and the remaining formats send none.
  // The second row shows it: PlacementName is Interstitial, yet the banner reports adaptive.
  // Formats without a type of their own, such as app-open, become other.
  const std::vector<RevenueCase> cases = {
      {"admob interstitial", true, AdFormat::Interstitial, "Interstitial",
       Adjust("admob_sdk", kAmount1234567, "Admob_Native", "Interstitial_U"),
       Metrica(kAmount1234567, "interstitial", "Admob_Native", "U", "interstitial")},
      {"admob banner", true, AdFormat::Banner, "Interstitial",
       Adjust("admob_sdk", kAmount1234567, "Admob_Native", "Banner_U"),
       Metrica(kAmount1234567, "banner", "Admob_Native", "U", "adaptive")},
      {"admob collapsible", true, AdFormat::CollapsibleBanner, "x",
       Adjust("admob_sdk", kAmount1234567, "Admob_Native", "CollapsibleBanner_U"),
       Metrica(kAmount1234567, "banner", "Admob_Native", "U", "collapsible")},
      {"admob app-open is other", true, AdFormat::AppOpen, "x",
       Adjust("admob_sdk", kAmount1234567, "Admob_Native", "AppOpen_U"),
       Metrica(kAmount1234567, "other", "Admob_Native", "U", std::nullopt)},
      {"admob native", true, AdFormat::NativeAd, "x", Adjust("admob_sdk", kAmount1234567, "Admob_Native", "NativeAd_U"),
       Metrica(kAmount1234567, "native", "Admob_Native", "U", std::nullopt)},
      {"admob rewarded, empty placement", true, AdFormat::Rewarded, "",
       Adjust("admob_sdk", kAmount1234567, "Admob_Native", "Rewarded_U"),
       Metrica(kAmount1234567, "rewarded", "Admob_Native", "U", "")},
      {"admob rewarded, absent placement", true, AdFormat::Rewarded, std::nullopt,
       Adjust("admob_sdk", kAmount1234567, "Admob_Native", "Rewarded_U"),
       Metrica(kAmount1234567, "rewarded", "Admob_Native", "U", std::nullopt)},
      {"max banner", false, AdFormat::Banner, "x", Adjust("applovin_max_sdk", 0.0125, "AppLovin", "Banner_M"),
       Metrica(0.0125, "banner", "AppLovin", "M", "adaptive")},
      {"max mrec has no placement", false, AdFormat::MRec, "x",
       Adjust("applovin_max_sdk", 0.0125, "AppLovin", "MRec_M"),
       Metrica(0.0125, "MREC", "AppLovin", "M", std::nullopt)},
      {"max rewarded placement lower-cased", false, AdFormat::Rewarded, "RewardedSkip",
       Adjust("applovin_max_sdk", 0.0125, "AppLovin", "Rewarded_M"),
       Metrica(0.0125, "rewarded", "AppLovin", "M", "rewardedskip")},
      {"max app-open is other", false, AdFormat::AppOpen, "x",
       Adjust("applovin_max_sdk", 0.0125, "AppLovin", "AppOpen_M"),
       Metrica(0.0125, "other", "AppLovin", "M", std::nullopt)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the logs between cases, so the one-element lists below also prove that nothing was
    // reported twice.
    R().Clear();
    Report(c);
    EXPECT_EQ(Bodies(R().adjust(), "trackAdRevenue"), std::vector<ordered_json>{c.adjust});
    EXPECT_EQ(Bodies(R().appmetrica(), "reportAdRevenue"), std::vector<ordered_json>{c.appmetrica});
    EXPECT_TRUE(R().firebase().Entries("logEvent").empty());  // Firebase hears it from the SDK thread
  }
}

TEST_F(RevenueTest, TheOlderTwinReportsToAppMetricaOnlyWithThePlacementItIsGiven) {
  using Twin = AppmetricaAnalytics;
  struct Case {
    Twin::AdFormat format;
    const char* placement;
    ordered_json expected;
  };
  // The placement is lower-cased and passed on for interstitial and rewarded, and dropped for the
  // others, so a banner given Top reports none. Unlike AnalyticsManager, an empty placement is
  // left out and not sent as an empty string. The raw value 6 falls through to other.
  const std::vector<Case> cases = {
      {Twin::AdFormat::Interstitial, "Level_End",
       Metrica(kAmount1234567, "interstitial", "Admob_Native", "U", "level_end")},
      {Twin::AdFormat::Rewarded, "", Metrica(kAmount1234567, "rewarded", "Admob_Native", "U", std::nullopt)},
      {Twin::AdFormat::Banner, "Top", Metrica(kAmount1234567, "banner", "Admob_Native", "U", std::nullopt)},
      {Twin::AdFormat::MREC, "x", Metrica(kAmount1234567, "MREC", "Admob_Native", "U", std::nullopt)},
      {Twin::AdFormat::AppOpen, "x", Metrica(kAmount1234567, "other", "Admob_Native", "U", std::nullopt)},
      {static_cast<Twin::AdFormat>(6), "x", Metrica(kAmount1234567, "other", "Admob_Native", "U", std::nullopt)},
  };
  sdk::AdValue value;
  value.Value = 1234567;
  for (const auto& c : cases) {
    R().Clear();
    Twin::ReportRevenue_Admob(&value, c.format, "U", c.placement);
    EXPECT_EQ(Bodies(R().appmetrica(), "reportAdRevenue"), std::vector<ordered_json>{c.expected})
        << static_cast<int>(c.format);
    // The twin must leave Adjust alone. If it reported there too, an impression sent through both
    // classes would count twice.
    EXPECT_TRUE(R().adjust().Entries().empty());
  }
  sdk::MaxAdInfo info;
  info.AdUnitIdentifier = "M";
  info.NetworkName = "AppLovin";
  info.Revenue = 0.25;
  R().Clear();
  Twin::ReportRevenue_Applovin(&info, Twin::AdFormat::Rewarded, "Skip");
  EXPECT_EQ(Bodies(R().appmetrica(), "reportAdRevenue"),
            std::vector<ordered_json>{Metrica(0.25, "rewarded", "AppLovin", "M", "skip")});
}

TEST_F(RevenueTest, AnAmountIsWrittenWithItsSinglePrecisionDigitsAndAbsentValuesSendNothing) {
  EXPECT_EQ(AnalyticsManager::AdmobAmount(1234567), kAmount1234567);
  // A float has 24 significant bits, so 16777217 cannot be held and rounds to 16777216. From about
  // 16.78 currency units upwards, single micros can be lost.
  EXPECT_EQ(AnalyticsManager::AdmobAmount(16777217), AnalyticsManager::AdmobAmount(16777216));  // past 2^24 micros
  sdk::AdValue value;
  value.Value = 1234567;
  AnalyticsManager::ReportRevenue_Admob(&value, AdImpressionData("U", AdFormat::Interstitial));
  // Searches the raw line and not the parsed entry, because the point is the digits that are
  // written out.
  EXPECT_NE(R().appmetrica().Lines().at(0).find("\"amount\":1.2345670461654663"), std::string::npos);

  R().Clear();
  // A null value or ad info makes the report return without sending, so callers need no check of
  // their own.
  AnalyticsManager::ReportRevenue_Admob(nullptr, AdImpressionData("U", AdFormat::Interstitial));
  AnalyticsManager::ReportRevenue_Applovin(nullptr, AdFormat::Banner);
  FirebaseAnalyticsX::SendRevenueAdmob(nullptr, AdImpressionData("U", AdFormat::Interstitial));
  for (auto* log : {&R().appmetrica(), &R().adjust(), &R().firebase()})
    EXPECT_TRUE(log->Entries().empty()) << log->service();
}

TEST_F(RevenueTest, FirebaseGetsTheImpressionWithTheValuesOwnCurrencyWhileTheOthersGetUsd) {
  // Sets Firebase up directly, without the dependency check or the one-second delay. Otherwise the
  // impressions below would be held and the log would be empty.
  FirebaseInitializer::Initialize();
  sdk::AdValue value;
  value.Value = 1234567;
  value.CurrencyCode = "EUR";
  const AdImpressionData data("U", AdFormat::Interstitial);
  FirebaseAnalyticsX::SendRevenueAdmob(&value, data);
  AnalyticsManager::ReportRevenue_Admob(&value, data);
  sdk::MaxAdInfo info;
  info.AdUnitIdentifier = "M";
  info.NetworkName = "Mintegral";
  info.Revenue = 0.5;
  FirebaseAnalyticsX::SendRevenueApplovin(&info, AdFormat::MRec);

  // The type label comes from the argument's static type: a double is labelled double and anything
  // else string. Amounts must therefore be passed as doubles, since an int would get the wrong
  // label.
  auto param = [](const char* name, auto v) {
    return ordered_json{
        {"name", name}, {"type", std::is_same_v<decltype(v), double> ? "double" : "string"}, {"value", v}};
  };
  // The unit name joins format and unit id as for Adjust, while the ad format carries the network
  // as a prefix. AdMob keeps the EUR of its value and MAX reports USD. The parameter order is part
  // of the comparison, with the amount fifth.
  const std::vector<ordered_json> expected = {
      {{"name", "ad_impression"},
       {"parameters",
        {param("ad_platform", "Admob"), param("ad_source", "Admob_Native"), param("ad_unit_name", "Interstitial_U"),
         param("ad_format", "Admob_Interstitial"), param("value", kAmount1234567), param("currency", "EUR")}}},
      {{"name", "ad_impression"},
       {"parameters",
        {param("ad_platform", "AppLovin"), param("ad_source", "Mintegral"), param("ad_unit_name", "MRec_M"),
         param("ad_format", "Applovin_MRec"), param("value", 0.5), param("currency", "USD")}}}};
  EXPECT_EQ(Bodies(R().firebase(), "logEvent"), expected);
  // The same EUR value went to AnalyticsManager, which labels it USD for both services without
  // converting the amount.
  EXPECT_EQ(R().adjust().Entries("trackAdRevenue").at(0)["currency"], "USD");
  EXPECT_EQ(R().appmetrica().Entries("reportAdRevenue").at(0)["currency"], "USD");
}

TEST_F(RevenueTest, TheBuilderNestsEachElementAndEscapesWhatWouldBreakTheJson) {
  struct Case {
    std::vector<std::string> data;
    const char* value;
  };
  const std::vector<Case> cases = {
      {{"A"}, R"("A")"},
      {{"InternetPopup", "Show"}, R"({"InternetPopup":"Show"})"},
      {{"A", "B", "C"}, R"({"A":{"B":"C"}})"},
      {{"Version", "4.2.0", "November 29, 2024"}, R"({"Version":{"4.2.0":"November 29, 2024"}})"},
      {{"DeviceInfo", "ProcessorCount", "8"}, R"({"DeviceInfo":{"ProcessorCount":"8"}})"},
      {{"Say \"hi\"", "back\\slash"}, R"({"Say \"hi\"":"back\\slash"})"},
      {{"line\nbreak", std::string("bell\x07")}, R"({"line\nbreak":"bell\u0007"})"},
  };
  for (const auto& c : cases) {
    R().Clear();
    // The same data goes through both classes under different event types, so the two entries must
    // match in value and differ in name.
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Monetization, c.data);
    AppmetricaAnalytics::ReportCustomEvent(AnalyticsType::GameData, c.data);
    const auto events = Bodies(R().appmetrica(), "reportEvent");
    ASSERT_EQ(events.size(), 2u) << c.value;
    EXPECT_EQ(events[0], (ordered_json{{"name", "Monetization"}, {"value", c.value}}));
    EXPECT_EQ(events[1], (ordered_json{{"name", "GameData"}, {"value", c.value}}));
    // Checks the table itself: an expected text that was not valid JSON would make the comparisons
    // above meaningless.
    EXPECT_TRUE(nlohmann::json::accept(c.value)) << c.value;
  }
  R().Clear();
  // With no elements there is neither key nor value to write, so no event is sent.
  AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, {});
  AppmetricaAnalytics::ReportCustomEvent(AnalyticsType::Extras, {});
  EXPECT_TRUE(R().appmetrica().Entries().empty());

  // The remote configuration is already JSON and is embedded as an object. Run through the builder
  // above it would arrive as one escaped string.
  AnalyticsManager::ReportAdsRemoteConfig("{}");
  AnalyticsManager::ReportAdsRemoteConfig(R"({"NextInterstitialDelay":30})");
  EXPECT_EQ(Bodies(R().appmetrica(), "reportEvent"),
            (std::vector<ordered_json>{
                {{"name", "Monetization"}, {"value", R"({"RemoteSettings":{}})"}},
                {{"name", "Monetization"}, {"value", R"({"RemoteSettings":{"NextInterstitialDelay":30}})"}}}));
}

TEST_F(RevenueTest, ConsentFollowsTheFlagOnceFirebaseIsSetUpAndNothingBefore) {
  bool personalized = true;
  // The source is called when consent is sent and reads the local flag by reference, so changing
  // the flag later is enough to change the next update.
  FirebaseAnalyticsX::SetPersonalizedSource([&] { return personalized; });
  FirebaseAnalyticsX::UpdateConsentStatus();
  EXPECT_TRUE(R().firebase().Entries("setConsent").empty());

  FirebaseInitializer::Initialize();  // consent once, as part of the set-up
  personalized = false;
  FirebaseAnalyticsX::UpdateConsentStatus();
  const ordered_json granted = {{"ad_storage", "granted"},
                                {"analytics_storage", "granted"},
                                {"ad_user_data", "granted"},
                                {"ad_personalization", "granted"}};
  // One flag drives all four settings together; there is no mixed state.
  const ordered_json denied = {{"ad_storage", "denied"},
                               {"analytics_storage", "denied"},
                               {"ad_user_data", "denied"},
                               {"ad_personalization", "denied"}};
  // Two entries: granted from the set-up, while the flag was still true, and denied from the
  // update after it. The call made before the set-up was not queued, or a third would appear.
  EXPECT_EQ(Bodies(R().firebase(), "setConsent"), (std::vector<ordered_json>{granted, denied}));
  // Updating the consent does not switch collection on again; that belongs to the set-up.
  EXPECT_EQ(R().firebase().Count("setAnalyticsCollectionEnabled"), 1u);
  // The source is static and captures a local of this test by reference, so it must be removed
  // before the flag goes out of scope.
  FirebaseAnalyticsX::SetPersonalizedSource(nullptr);
}

}  // namespace
}  // namespace analytics_test
