/*
 * Maps each custom event category to its AppMetrica event name, falling back to "Extras" for a
 * value outside the enumeration.
 */
#include "analytics/AnalyticsType.h"

const char* ToString(AnalyticsType type) {
  switch (type) {
    case AnalyticsType::Extras:
      return "Extras";
    case AnalyticsType::GameData:
      return "GameData";
    case AnalyticsType::Monetization:
      return "Monetization";
  }
  return "Extras";
}
