#pragma once
// The game's analytics facade: level progress and interface events.
//
// Interim form, until the analytics layer arrives: every call is appended as one JSON line
// ({"service":..., "event":..., "value" or "parameters":...}) to events.jsonl in the data
// directory, and kept in memory (Recorded) for tests.

#include <map>
#include <string>
#include <vector>

class Analytics {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  static void LogEvent(const std::string& eventName, const Parameters& parameter = {});
  static void LogAppMatricStart(int levelNo);
  static void LogAppMatricComplete(int levelNo);
  static void LogAppMatricOutlineComplete(int levelNo);
  static void LogAppMatricColorSelection(int levelNo);
  static void LogAppMatricSkip(int levelNo);
  static void LogAppMatricNext(int levelNo);

  // The directory events.jsonl goes to; empty keeps events in memory only.
  static void SetOutputDirectory(const std::string& directory);
  // Every line recorded since the last Clear, in order.
  static const std::vector<std::string>& Recorded();
  static void Clear();
};
