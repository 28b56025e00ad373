#pragma once
// What a run did, read back from the simulated services' call logs of a data folder
// (`<data dir>/services/*.jsonl`): the levels played, the ads the networks showed, the revenue
// the game reported, the records of each service and the rule violations. One pass over each
// file, a line at a time, so the 4 MB rotations of a long run cost no more than their size.

#include <map>
#include <string>
#include <vector>

namespace report {

struct LevelSpan {
  std::string name;      // "Level_3"
  double start = 0.0;    // simulated seconds
  double end = -1.0;     // when it was completed; -1: never
  bool outline = false;  // an outline was traced
  bool colour = false;   // a colour was picked
};

struct AdShown {
  double time = 0.0;
  std::string format;   // interstitial, rewarded, app_open, banner, mrec
  std::string network;  // the mediation that showed it: admob or max
};

struct Revenue {
  std::string format;   // as the game reported it: banner, interstitial...
  std::string network;  // the ad source: "Google AdMob", "Mintegral"...
  double amount = 0.0;  // USD
};

struct Violation {
  std::string service;
  double time = 0.0;
  std::string call;
  std::string rule;
};

struct RecordCounts {
  int calls = 0, callbacks = 0, notes = 0;
  int Total() const { return calls + callbacks + notes; }
};

struct RunLog {
  std::vector<LevelSpan> levels;  // in the order they started
  std::vector<AdShown> ads;       // in time order per service, services in name order
  std::vector<Revenue> revenue;
  std::vector<Violation> violations;
  std::map<std::string, RecordCounts> records;  // per service
  double duration = 0.0;                        // the latest time of any record
  // Lines that could not be read (not JSON, too long, too deep), with the file and line, at
  // most a few; and how many there were in all.
  std::vector<std::string> unreadable;
  int unreadableLines = 0;

  // Ads shown of one format, both networks.
  int Shown(const std::string& format) const;
  double TotalRevenue() const;
};

// Reads the call logs under `dataDir`/services. A service's previous file (`<name>.1.jsonl`) is
// read first when the current one continues it (its first record is not the run's first), so a
// rotated long run is read whole and an earlier run is left out. False with `error` set when
// the folder has no call logs.
bool ReadRunLog(const std::string& dataDir, RunLog& log, std::string* error);

}  // namespace report
