#pragma once
// Consent as the ad layer keeps it: two stored flags (is the user in the GDPR region; may ads be
// personalised), recomputed from the MAX consent flow's outcome each time MAX starts and after
// the privacy-settings flow closes. Main thread (the flags live in the preference store).

#include <string>

class ConsentManager {
 public:
  ConsentManager() = delete;

  // The purposes checked, in order: personalisation is allowed only when all are granted.
  static constexpr int kPurposes[] = {1, 2, 3, 4, 7, 9, 10};

  // "Consent_isPersonalized" / "Consent_isEurArea" equal 1; the setters write 1 or 0 (no save).
  static bool isPersonalized();
  static void SetIsPersonalized(bool value);
  static bool isEurArea();
  static void SetIsEurArea(bool value);

  // Recomputes both flags from MAX. An unknown geography leaves flags stored by an earlier run
  // as they are: it is no answer, and must not overturn a recorded refusal.
  static void GatherConsent();
  // The seven purposes' statuses as "0"/"1" (unknown counts as not granted); sets isPersonalized.
  static std::string CheckPurpose();
};
