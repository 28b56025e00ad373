/*
 * Maps ad types to their text and keeps one service slot that Get and Install share, so what
 * Install puts there is what later callers of Get read.
 */
#include "sdk/AppMetrica.h"

#include "sdk/ServiceSlot.h"

namespace sdk {

namespace {
ServiceSlot<AppMetrica>& Slot() {
  // Built on first use, so Install works even from another file's static initialisation.
  static ServiceSlot<AppMetrica> slot;
  return slot;
}
}  // namespace

const char* ToString(AppMetricaAdType type) {
  switch (type) {
    case AppMetricaAdType::Banner:
      return "banner";
    case AppMetricaAdType::MREC:
      return "MREC";
    case AppMetricaAdType::Interstitial:
      return "interstitial";
    case AppMetricaAdType::Rewarded:
      return "rewarded";
    case AppMetricaAdType::Native:
      return "native";
    case AppMetricaAdType::AppOpen:
      return "app_open";
    case AppMetricaAdType::Other:
      return "other";
  }
  // Reached by a number outside the enum, such as a cast 7.
  return "other";
}

std::shared_ptr<AppMetrica> AppMetrica::Get() { return Slot().Get(); }
void AppMetrica::Install(std::shared_ptr<AppMetrica> service) { Slot().Install(std::move(service)); }

}  // namespace sdk
