#pragma once
// Typed access to Firebase Remote Config. Every getter answers: from Firebase (its fetched value,
// in-app default or static fallback) once Firebase is set up, else from the in-app `defaults`
// the game registers, else from the type's empty value; and logs the answer with its source
// under the Firebase tag. InitRemoteConfig runs the fetch cycle that hands a fetched
// "AdsSettings" to the ads manager. All state is process-wide.
//
// Main thread only, except OnFetchComplete's Add and Remove, which any thread may call.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "remoteconfig/RemoteValue.h"
#include "sdk/Task.h"

struct AdsRemoteSettings;

class FirebaseRemote {
 public:
  FirebaseRemote() = delete;

  // A registered default: in practice an int, bool, float or string (monostate stands for null).
  using BoxedValue = std::variant<std::monostate, int, bool, float, std::string>;

  // The in-app defaults, handed to Firebase by InitRemoteConfig. Filled by AddOrUpdateValue.
  static std::map<std::string, BoxedValue> defaults;

  // Parameterless callbacks raised once after each successful fetch has been activated and
  // parsed. The list is copied on every change and swapped in whole, so any thread may add and
  // remove while the main thread raises a snapshot. (A short lock guards the swap: libstdc++'s
  // atomic shared_ptr is not clean under the thread sanitizer.)
  class FetchCompleteEvent {
   public:
    using Id = std::uint64_t;
    Id Add(std::function<void()> callback);
    void Remove(Id id);
    bool HasSubscribers() const;
    // Calls a snapshot of the subscribers in subscription order. Main thread.
    void Invoke() const;
    void Clear();

   private:
    struct Entry {
      Id id;
      std::function<void()> callback;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<const List> Snapshot() const;
    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_ = std::make_shared<const List>();  // guarded by mutex_
    std::atomic<Id> lastId_{0};
  };
  static FetchCompleteEvent OnFetchComplete;

  // Where a fetched, well-formed "AdsSettings" text goes once parsed. The ads manager, which sits
  // above remote configuration, installs it when it is created; with none installed the parsed
  // settings are dropped (and still reported). Returns whether a sink was installed before.
  // Main thread.
  using AdsSettingsSink = std::function<void(const AdsRemoteSettings&)>;
  static bool SetAdsSettingsSink(AdsSettingsSink sink);

  // Registers or replaces the in-app default of `key` ("RemoteKey Added/Updated : " + key).
  static void AddOrUpdateValue(const std::string& key, BoxedValue value);

  static RemoteValue<int> GetValueInteger(const std::string& key);
  static RemoteValue<bool> GetValueBoolean(const std::string& key);
  static RemoteValue<float> GetValueFloat(const std::string& key);
  static RemoteValue<std::string> GetValueString(const std::string& key);

  // Starts the fetch cycle: set Firebase's defaults, fetch, activate, parse "AdsSettings". Returns
  // at once; the rest runs in main-thread continuations. May be started again.
  static void InitRemoteConfig();

 private:
  template <class T>
  static bool GetValueFromRemote(const std::string& key, int typeCode, RemoteValue<T>& value);
  template <class T>
  static bool GetValueFromDefaults(const std::string& key, RemoteValue<T>& value);
  template <class T>
  static RemoteValue<T> Resolve(const std::string& key, int typeCode, T staticValue);
  static void FetchDataAsync();
  static void FetchComplete(const sdk::Task<sdk::Done>& fetchTask);
  // True when the settings were handed over (OnFetchComplete follows only then).
  static bool ParseData();
  static AdsSettingsSink adsSettingsSink_;
};
