/*
 * Gives the consent types and statuses their text and keeps one service slot behind both Get and
 * Install.
 */
#include "sdk/FirebaseAnalytics.h"

#include "sdk/ServiceSlot.h"

namespace sdk {

namespace {
ServiceSlot<FirebaseAnalytics>& Slot() {
  // Constructed on the first call; C++ makes that initialisation safe between threads.
  static ServiceSlot<FirebaseAnalytics> slot;
  return slot;
}
}  // namespace

const char* ToString(ConsentType type) {
  switch (type) {
    case ConsentType::AdStorage:
      return "ad_storage";
    case ConsentType::AnalyticsStorage:
      return "analytics_storage";
    case ConsentType::AdUserData:
      return "ad_user_data";
    case ConsentType::AdPersonalization:
      return "ad_personalization";
  }
  // Satisfies the compiler's need for a return; the four types are handled above.
  return "ad_storage";
}

const char* ToString(ConsentStatus status) { return status == ConsentStatus::Granted ? "granted" : "denied"; }

std::shared_ptr<FirebaseAnalytics> FirebaseAnalytics::Get() { return Slot().Get(); }
void FirebaseAnalytics::Install(std::shared_ptr<FirebaseAnalytics> service) { Slot().Install(std::move(service)); }

}  // namespace sdk
