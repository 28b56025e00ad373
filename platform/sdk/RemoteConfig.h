#pragma once
// The Firebase Remote Config interface the game's remote-configuration layer calls: in-app
// defaults, fetching with a cache expiration, activating what was fetched, the last fetch's
// information and typed values by key. Asynchronous operations return tasks whose continuations
// run on the main thread. The program installs one implementation (RemoteConfigClient); while
// none is installed, DefaultInstance() is a client whose every fetch fails, so values come from
// the in-app defaults.

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include "sdk/ConfigValue.h"
#include "sdk/Task.h"

namespace sdk {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

const char* ToString(LastFetchStatus status);
const char* ToString(FetchFailureReason reason);

struct ConfigInfo {
  // Pending until a fetch has ended.
  sdk::LastFetchStatus lastFetchStatus = sdk::LastFetchStatus::Pending;
  // Why the last fetch failed; Invalid when it did not.
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  // Until when the service refuses fetches after a throttled one (the epoch when never throttled).
  std::chrono::system_clock::time_point throttledEndTime{};
  // When the last successful fetch ended (the epoch before the first one).
  std::chrono::system_clock::time_point fetchTime{};
};

// A time point as the game's logs print it: "MM/dd/yyyy HH:mm:ss", in UTC.
std::string FormatDateTime(std::chrono::system_clock::time_point t);

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;

  // Replaces all in-app defaults with `defaults` (values as text).
  virtual Task<Done> SetDefaultsAsync(std::map<std::string, std::string> defaults) = 0;
  // Asks the service for the current values unless the fetched ones are younger than
  // `cacheExpiration` (zero: always ask). A failed fetch ends the task faulted.
  virtual Task<Done> FetchAsync(std::chrono::seconds cacheExpiration) = 0;
  // Makes the fetched values the active ones; the result says whether anything changed.
  virtual Task<bool> ActivateAsync() = 0;
  virtual ConfigInfo Info() const = 0;
  // The active value of `key`, else its in-app default, else the static "" (each with its source).
  virtual ConfigValue GetValue(const std::string& key) const = 0;

  // The installed instance, or the built-in one that never reaches a service. Main thread only.
  static RemoteConfig& DefaultInstance();
  // Installs `instance` (nullptr goes back to the built-in one). The caller keeps ownership and
  // uninstalls it before destroying it.
  static void Install(RemoteConfig* instance);
};

}  // namespace sdk
