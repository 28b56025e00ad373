/*
 * Derives the two stored consent flags from what MAX reports. Geography decides first: outside the
 * GDPR region personalisation is simply allowed, inside it the individual purposes decide.
 */
#include "monetization/ConsentManager.h"

#include "prefs/PlayerPrefs.h"
#include "sdk/AppLovinMax.h"
#include "servicebase/DebugAds.h"
#include "state/PrefKeys.h"

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

bool ConsentManager::isPersonalized() { return prefs::PlayerPrefs::GetInt(PrefKeys::Consent_isPersonalized, 0) == 1; }
void ConsentManager::SetIsPersonalized(bool value) {
  prefs::PlayerPrefs::SetInt(PrefKeys::Consent_isPersonalized, value ? 1 : 0);
}
bool ConsentManager::isEurArea() { return prefs::PlayerPrefs::GetInt(PrefKeys::Consent_isEurArea, 0) == 1; }
void ConsentManager::SetIsEurArea(bool value) {
  prefs::PlayerPrefs::SetInt(PrefKeys::Consent_isEurArea, value ? 1 : 0);
}

void ConsentManager::GatherConsent() {
  auto max = sdk::AppLovinMax::Get();
  const sdk::ConsentGeography geography = max ? max->ConsentFlowUserGeography() : sdk::ConsentGeography::Unknown;
  // Either key is enough to count as an earlier answer.
  const bool stored = prefs::PlayerPrefs::HasKey(PrefKeys::Consent_isPersonalized) ||
                      prefs::PlayerPrefs::HasKey(PrefKeys::Consent_isEurArea);
  // With no geography and nothing stored, the flags become not in the region and personalised.
  if (geography != sdk::ConsentGeography::Unknown || !stored) {
    SetIsEurArea(geography == sdk::ConsentGeography::Gdpr);
    if (isEurArea())
      CheckPurpose();
    else
      SetIsPersonalized(true);
  }
  DebugAds::Log(DebugTag::Consent, std::string("isPersonalized = ") + TrueFalse(isPersonalized()) +
                                       ", isEurArea = " + TrueFalse(isEurArea()));
}

std::string ConsentManager::CheckPurpose() {
  auto max = sdk::AppLovinMax::Get();
  std::string acquired;
  for (int purpose : kPurposes) {
    // A missing SDK gives no status, which is written as 0 like a refusal.
    const sdk::PurposeConsent status = max ? max->GetPurposeConsent(purpose) : std::nullopt;
    acquired += status.value_or(false) ? '1' : '0';
  }
  DebugAds::Log(DebugTag::Consent, "AquiredPurpose : " + acquired);
  // One digit per entry of kPurposes, so refusing only purpose 7 gives "1111011" and no
  // personalisation. The literal must be as long as that list, or the comparison can never
  // succeed.
  SetIsPersonalized(acquired == "1111111");
  return acquired;
}
