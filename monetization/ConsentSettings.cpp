/*
 * Drives the button that reopens the privacy choices. The MAX flow's result is queued to the main
 * thread, where the flags are recomputed first and then applied to the networks.
 */
#include "monetization/ConsentSettings.h"

#include "monetization/AdsManager.h"
#include "monetization/ConsentManager.h"
#include "sdk/AppLovinMax.h"
#include "servicebase/DebugAds.h"
#include "servicebase/MobileToast.h"
#include "servicebase/ThreadDispatcher.h"

void ConsentSettings::Start() {
  // Uses the flag as stored at this moment; a later change shows only when another instance
  // starts.
  if (engine::GameObject* button = SettingsBtn.Get()) button->SetActive(ConsentManager::isEurArea());
}

void ConsentSettings::OpenSettings() {
  if (isLoading) return;
  isLoading = true;
  MobileToast::Show("Loading Consent!", false);
  auto max = sdk::AppLovinMax::Get();
  if (!max) return;
  engine::Ref<ConsentSettings> self(this);
  max->ShowConsentFlowForExistingUser([self](const std::optional<sdk::CmpError>& error) {
    // GatherConsent writes the preference store, which belongs to the main thread.
    ThreadDispatcher::Enqueue([self, error] {
      // The new choice is stored and pushed even when the button's scene has gone meanwhile.
      if (ConsentSettings* s = self.Get()) s->isLoading = false;
      // On an error the stored flags stay as they were, and isLoading is already cleared, so the
      // player can try again.
      if (error) {
        DebugAds::LogError(DebugTag::Consent, "Failed to show consent privacy settings with error.Message : " +
                                                  error->message + " and error.CmpMessage : " + error->cmpMessage);
        return;
      }
      ConsentManager::GatherConsent();
      AdsManager::ApplyConsentSettings();
      DebugAds::Log(DebugTag::Consent, "Successfully updated for existing user!");
    });
  });
}
