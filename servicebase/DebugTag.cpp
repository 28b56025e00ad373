/*
 * Names a log tag with a string literal, which DebugAds puts between the brackets of a line. A new
 * enumerator needs its own case here, or its lines are tagged "Unknown".
 */
#include "servicebase/DebugTag.h"

const char* ToString(DebugTag tag) {
  switch (tag) {
    case DebugTag::SDK:
      return "SDK";
    case DebugTag::Admob:
      return "Admob";
    case DebugTag::Applovin:
      return "Applovin";
    case DebugTag::Consent:
      return "Consent";
    case DebugTag::Firebase:
      return "Firebase";
    case DebugTag::Appmetrica:
      return "Appmetrica";
    case DebugTag::GameAnalytics:
      return "GameAnalytics";
    case DebugTag::CustomEvent:
      return "CustomEvent";
    case DebugTag::InAppReview:
      return "InAppReview";
    case DebugTag::Dispatcher:
      return "Dispatcher";
  }
  return "Unknown";
}
