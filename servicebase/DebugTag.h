#pragma once
// The tags of the service layer's log lines, always printed by name.

enum class DebugTag {
  SDK,
  Admob,
  Applovin,
  Consent,
  Firebase,
  Appmetrica,
  GameAnalytics,
  CustomEvent,
  InAppReview,
  Dispatcher
};

// The tag's name, e.g. "SDK", "Consent".
const char* ToString(DebugTag tag);
