// Consent: the MAX consent flow's geography and purposes reduced to the two stored flags, their
// log lines, and what Adjust, Firebase and MAX are told; and the privacy-settings button.

#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "monetization/ConsentManager.h"
#include "monetization/ConsentSettings.h"
#include "state/PrefKeys.h"

namespace ads_test {
namespace {

using Consent = AdsFixture;

// Gathers the "logMessage" texts that begin with "[Consent]", in recorded order, so a test can
// compare the consent output as one whole list without lines of other tags getting in. rfind with
// start 0 can match only at the very front, which makes it a prefix check. The tests script a
// consent answer, launch, let simulated time pass and then compare the stored flags with what each
// SDK recorded.
std::vector<std::string> LoggerLines(ServiceRecords& r) {
  std::vector<std::string> out;
  for (const auto& e : r.host().Log("android.logger").Entries("logMessage"))
    if (e["text"].get<std::string>().rfind("[Consent]", 0) == 0) out.push_back(e["text"]);
  return out;
}

// Runs a full launch per row and follows one consent answer all the way out: stored flags, log
// lines, then the Adjust, MAX and Firebase records.
TEST_F(Consent, GeographyAndPurposesDecideTheFlagsAndWhatTheSdksAreTold) {
  struct Case {
    const char* name;
    const char* geography;
    const char* purposes;               // purposes 1 to 11
    int storedEea, storedPersonalized;  // -1: not stored
    bool eea, personalized;
    const char* acquired;  // "" when no purpose is read
  };
  // In the last row purposes 5, 6 and 8 are refused, yet the log shows seven ones, so those three
  // are not among the purposes read. In the row before it the "?" at purpose 10 becomes the one 0
  // in "1111110", and that single gap is enough to deny personalisation. The third row grants
  // everything, but under an unknown geography the stored refusal stands.
  const Case cases[] = {
      {"other", "Other", "00000000000", -1, -1, false, true, ""},
      {"unknown, nothing stored", "Unknown", "00000000000", -1, -1, false, true, ""},
      {"unknown keeps a stored refusal", "Unknown", "11111111111", 1, 0, true, false, ""},
      {"gdpr, purpose 10 unknown", "Gdpr", "111111111?1", -1, -1, true, false, "1111110"},
      {"gdpr, the seven granted", "Gdpr", "11110010111", -1, -1, true, true, "1111111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs::PlayerPrefs::DeleteAll();
    // A -1 leaves the key absent rather than storing it, which exercises the defaults: outside the
    // region and personalised.
    if (c.storedEea >= 0) prefs::PlayerPrefs::SetInt(PrefKeys::Consent_isEurArea, c.storedEea);
    if (c.storedPersonalized >= 0) prefs::PlayerPrefs::SetInt(PrefKeys::Consent_isPersonalized, c.storedPersonalized);
    nlohmann::json consent = {{"geography", c.geography}, {"purposes", c.purposes}};
    Launch({{"max", {{"initialize_ms", 10}, {"consent", consent}}}});
    Seconds(2.5f);
    EXPECT_EQ(ConsentManager::isEurArea(), c.eea);
    EXPECT_EQ(ConsentManager::isPersonalized(), c.personalized);
    // The comparison covers order and count as well as text. The fourth row, for example, must
    // give exactly three lines: the purposes "1111110", then isPersonalized = False with isEurArea
    // = True, then the applying line.
    std::vector<std::string> expected;
    if (*c.acquired) expected.push_back(std::string("[Consent] AquiredPurpose : ") + c.acquired);
    expected.push_back(std::string("[Consent] isPersonalized = ") + (c.personalized ? "True" : "False") +
                       ", isEurArea = " + (c.eea ? "True" : "False"));
    expected.push_back("[Consent] Applying consent settings...");
    EXPECT_EQ(LoggerLines(R()), expected);
    const auto sharing = R().adjust().Entries("trackThirdPartySharing");
    ASSERT_EQ(sharing.size(), 1u);
    const auto dma = sharing[0]["granularOptions"]["google_dma"];
    EXPECT_EQ(dma["eea"], c.eea ? "1" : "0");
    EXPECT_EQ(dma["ad_personalization"], c.personalized ? "1" : "0");
    EXPECT_EQ(dma["ad_user_data"], c.personalized ? "1" : "0");
    // Adjust gets only the granular options; the general sharing switch is left unset, neither on
    // nor off.
    EXPECT_TRUE(sharing[0]["enabled"].is_null());
    const auto max = MaxLog().Entries("setHasUserConsent");
    ASSERT_EQ(max.size(), 1u);
    EXPECT_EQ(max[0]["consent"], c.personalized);
    // Firebase may be told more than once during a launch, so only the last call has to carry the
    // final decision.
    const auto firebase = R().firebase().Entries("setConsent");
    ASSERT_FALSE(firebase.empty());
    EXPECT_EQ(firebase.back().value("ad_personalization", ""), c.personalized ? "granted" : "denied");
    // MAX is told before it loads anything.
    EXPECT_LT(max[0]["seq"].get<int>(), MaxLog().Entries("loadAd").front()["seq"].get<int>());
  }
}

TEST_F(Consent, ThePrivacyButtonShowsInTheGdprRegionAndOpensOneFlowAtATime) {
  // The stored refusal is in place before the launch, so the later change to personalised can come
  // only from the settings flow.
  prefs::PlayerPrefs::SetInt(PrefKeys::Consent_isEurArea, 1);
  prefs::PlayerPrefs::SetInt(PrefKeys::Consent_isPersonalized, 0);
  Launch({{"max", {{"initialize_ms", 10}, {"consent", {{"geography", "Gdpr"}, {"purposes", "00000000000"}}}}}});
  auto& button = engine::GameObject::Create("PrivacyButton");
  auto& settings = engine::GameObject::Create("Privacy").AddComponent<ConsentSettings>();
  settings.SettingsBtn = &button;
  Seconds(2.5f);
  EXPECT_TRUE(button.activeSelf());
  EXPECT_FALSE(ConsentManager::isPersonalized());
  settings.OpenSettings();
  settings.OpenSettings();  // the flow is open: ignored
  EXPECT_EQ(Count(MaxLog(), "showConsentFlowForExistingUser"), 1);
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Loading Consent!"});
  // With no result scripted, the simulated flow ends as an acceptance, which must clear isLoading,
  // store the flag and tell Adjust again.
  Seconds(1.0f);  // accepted all
  EXPECT_FALSE(settings.isLoading);
  EXPECT_TRUE(ConsentManager::isPersonalized());
  EXPECT_EQ(
      R().adjust().Entries("trackThirdPartySharing").back()["granularOptions"]["google_dma"]["ad_personalization"],
      "1");
  // The next AdMob request is personalised.
  ads->ShowInterstitial("interstitial", true);
  Seconds(0.5f);
  // An npa of "0" means the request does not ask for non-personalised ads.
  EXPECT_EQ(AdMobLog().Entries("load").back()["extras"]["npa"], "0");

  // A failed flow is logged with both texts and changes nothing; the button works again.
  MaxSim().Script("consent.flow", {{"result", "error"}, {"message", "m"}, {"cmp_message", "c"}});
  settings.OpenSettings();
  Seconds(1.0f);
  // isLoading has to fall on failure too, or every later tap would be ignored as if a flow were
  // still open.
  EXPECT_FALSE(settings.isLoading);
  EXPECT_TRUE(ConsentManager::isPersonalized());
  const auto errors = R().host().Log("android.logger").Entries("logError");
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back()["text"],
            "[Consent] Failed to show consent privacy settings with error.Message : m and error.CmpMessage : c");
}

TEST_F(Consent, OutsideTheGdprRegionTheButtonNeverShowsAndAGoneButtonStillStoresTheChoice) {
  Launch();
  auto& button = engine::GameObject::Create("PrivacyButton");
  auto& settings = engine::GameObject::Create("Privacy").AddComponent<ConsentSettings>();
  settings.SettingsBtn = &button;
  Seconds(2.5f);
  EXPECT_FALSE(button.activeSelf());
  // Start from a refusal so that the accepted flow shows up as a change from false to true.
  ConsentManager::SetIsPersonalized(false);
  settings.OpenSettings();
  engine::Destroy(settings.gameObject());  // the scene goes before the flow closes
  Seconds(1.0f);
  EXPECT_TRUE(ConsentManager::isPersonalized());
}

}  // namespace
}  // namespace ads_test
