/*
 * Answers typed configuration questions in three steps and runs the fetch that refreshes the
 * answers. The public getters go through Resolve with a type code: the SDK is asked first, then
 * `defaults`, then the static value, and a failure in one step is logged and passes to the next.
 * The fetch cycle is a chain of main-thread continuations, from defaults to fetch, activation and
 * ParseData; a failed fetch ends it before activation. ParseData reads through GetValueString, so
 * it follows the same three steps.
 */
#include "remoteconfig/FirebaseRemote.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseInitializer.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "remoteconfig/FirebaseLog.h"
#include "sdk/RemoteConfig.h"
#include "servicebase/AdsRemoteSettings.h"

std::map<std::string, FirebaseRemote::BoxedValue> FirebaseRemote::defaults;
FirebaseRemote::FetchCompleteEvent FirebaseRemote::OnFetchComplete;
FirebaseRemote::AdsSettingsSink FirebaseRemote::adsSettingsSink_;

bool FirebaseRemote::SetAdsSettingsSink(AdsSettingsSink sink) {
  const bool had = static_cast<bool>(adsSettingsSink_);
  adsSettingsSink_ = std::move(sink);
  return had;
}

namespace {

// The type codes the getters ask with (the numbering of the platform's type codes).
constexpr int kBoolean = 3;
constexpr int kInt32 = 9;
constexpr int kSingle = 13;
constexpr int kString = 18;

std::string Text(int v) { return std::to_string(v); }
std::string Text(bool v) { return v ? "True" : "False"; }
std::string Text(float v) { return fmt::format("{}", v); }
std::string Text(const std::string& v) { return v; }

template <class T>
const char* TypeName() {
  if constexpr (std::is_same_v<T, int>) return "Int32";
  if constexpr (std::is_same_v<T, bool>) return "Boolean";
  if constexpr (std::is_same_v<T, float>) return "Single";
  return "String";
}

// The cases follow the order of the alternatives in BoxedValue, so a change to that variant must
// be matched here and in DefaultText. The names agree with TypeName's, which lets the mismatch
// message set the two side by side.
const char* BoxedTypeName(const FirebaseRemote::BoxedValue& v) {
  switch (v.index()) {
    case 0:
      return "null";
    case 1:
      return "Int32";
    case 2:
      return "Boolean";
    case 3:
      return "Single";
    default:
      return "String";
  }
}

std::string ResolutionLine(const char* which, const std::string& key, const std::string& value, FetchSource source) {
  return fmt::format("{} RemoteValue of key '{}' is '{}' with source '{}'", which, key, value, ToString(source));
}

// Config integers arrive as 64 bits. A reading such as 3000000000 throws rather than wrapping to a
// negative number, and GetValueFromRemote turns the throw into a fall to the next step; 2147483647
// still passes.
int ToInt32(std::int64_t reading) {
  if (reading < std::numeric_limits<int>::min() || reading > std::numeric_limits<int>::max())
    throw sdk::ConversionError(fmt::format("{} is outside the 32-bit integer range", reading));
  return static_cast<int>(reading);
}

// Infinity and NaN are not finite and pass through as they are; a finite reading such as 1e39 is
// refused.
float ToSingle(double reading) {
  // A finite reading beyond the float range would round to infinity: a conversion failure like
  // the integer rule.
  if (std::isfinite(reading) && std::fabs(reading) > static_cast<double>(std::numeric_limits<float>::max()))
    throw sdk::ConversionError(fmt::format("{} is outside the 32-bit float range", reading));
  return static_cast<float>(reading);
}

// The reading the type code asks for, converted to T; a code that does not match T is a cast error.
template <class T>
T Read(const sdk::ConfigValue& v, int typeCode) {
  auto mismatch = [&]() -> T {
    throw std::invalid_argument(fmt::format("type code {} cannot be read as {}", typeCode, TypeName<T>()));
  };
  // The conversions sit behind `if constexpr` because a string reading would not compile as a
  // number, nor a number as a string. A code that does not fit T is therefore found at run time by
  // mismatch, whose throw GetValueFromRemote catches.
  switch (typeCode) {
    case kBoolean:
      if constexpr (std::is_same_v<T, bool>) return v.BooleanValue();
      return mismatch();
    case kInt32:
      if constexpr (std::is_same_v<T, int>) return ToInt32(v.LongValue());
      return mismatch();
    case kSingle:
      if constexpr (std::is_same_v<T, float>) return ToSingle(v.DoubleValue());
      return mismatch();
    case kString:
      if constexpr (std::is_same_v<T, std::string>) return v.StringValue();
      return mismatch();
  }
  return mismatch();
}

std::string DefaultText(const FirebaseRemote::BoxedValue& v) {
  switch (v.index()) {
    case 1:
      return std::to_string(std::get<int>(v));
    case 2:
      return std::get<bool>(v) ? "true" : "false";
    case 3:
      return fmt::format("{}", std::get<float>(v));
    case 4:
      return std::get<std::string>(v);
  }
  return "";
}

}  // namespace

// --- OnFetchComplete -------------------------------------------------------------------------

std::shared_ptr<const FirebaseRemote::FetchCompleteEvent::List> FirebaseRemote::FetchCompleteEvent::Snapshot() const {
  // The lock covers only the copy of the pointer. Shared ownership keeps the list alive for the
  // caller even after Add, Remove or Clear has swapped in another.
  std::lock_guard lock(mutex_);
  return list_;
}

FirebaseRemote::FetchCompleteEvent::Id FirebaseRemote::FetchCompleteEvent::Add(std::function<void()> callback) {
  // Ids start at 1 and are taken before the lock, so two threads adding at once get distinct ids
  // but may land in the list in the other order.
  const Id id = ++lastId_;
  std::lock_guard lock(mutex_);
  auto next = std::make_shared<List>(*list_);
  next->push_back({id, std::move(callback)});
  list_ = std::move(next);
  return id;
}

// An unknown id leaves an equal list. A callback removed while Invoke is running can still be
// called once more, since Invoke walks the snapshot it already took.
void FirebaseRemote::FetchCompleteEvent::Remove(Id id) {
  std::lock_guard lock(mutex_);
  auto next = std::make_shared<List>(*list_);
  std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
  list_ = std::move(next);
}

bool FirebaseRemote::FetchCompleteEvent::HasSubscribers() const { return !Snapshot()->empty(); }

void FirebaseRemote::FetchCompleteEvent::Invoke() const {
  const auto snapshot = Snapshot();  // called outside the lock: a callback may subscribe
  for (const Entry& e : *snapshot) {
    try {
      if (e.callback) e.callback();
    } catch (const std::exception& ex) {
      remoteconfig::LogException(ex);
    }
  }
}

// lastId_ keeps counting, so an id handed out before the clear cannot remove a subscriber added
// after it.
void FirebaseRemote::FetchCompleteEvent::Clear() {
  std::lock_guard lock(mutex_);
  list_ = std::make_shared<const List>();
}

// --- Defaults and getters --------------------------------------------------------------------

void FirebaseRemote::AddOrUpdateValue(const std::string& key, BoxedValue value) {
  // The new value may be of another type; a getter for the old type then gets no answer from
  // `defaults`. InitRemoteConfig copies the map when it runs, so a later change reaches the SDK
  // only through another run.
  auto it = defaults.find(key);
  if (it != defaults.end()) {
    remoteconfig::Log("RemoteKey Updated : " + key);
    it->second = std::move(value);
  } else {
    remoteconfig::Log("RemoteKey Added : " + key);
    defaults.emplace(key, std::move(value));
  }
}

template <class T>
bool FirebaseRemote::GetValueFromRemote(const std::string& key, int typeCode, RemoteValue<T>& value) {
  if (engine::Application::isEditor() || !FirebaseInitializer::hasInitialized.load()) return false;
  try {
    const sdk::ConfigValue remote = sdk::RemoteConfig::DefaultInstance().GetValue(key);
    // Assigned only once Read has succeeded, so a failed conversion leaves the caller's value as
    // it was for the next step.
    value = RemoteValue<T>(Read<T>(remote, typeCode), static_cast<int>(remote.Source()));
    remoteconfig::Log(ResolutionLine("1st", key, Text(value.Value()), value.Source()));
    return true;
  } catch (const std::exception& e) {
    remoteconfig::LogError("1st RemoteValue of key '" + key + "' failed!");
    remoteconfig::LogException(e);
    return false;
  }
}

template <class T>
bool FirebaseRemote::GetValueFromDefaults(const std::string& key, RemoteValue<T>& value) {
  const auto it = defaults.find(key);
  if (it == defaults.end()) return false;
  const BoxedValue& entry = it->second;
  // The held type must match exactly, with no conversion: an int default of 5 asked for as a float
  // is logged as a mismatch, and Resolve goes on to the static value.
  if (const T* held = std::get_if<T>(&entry)) {
    value = RemoteValue<T>(*held, static_cast<int>(FetchSource::DefaultValue));
  } else if (std::is_same_v<T, std::string> && entry.index() == 0) {
    value = RemoteValue<T>(T{}, static_cast<int>(FetchSource::DefaultValue));  // a null string default
  } else {
    // A default of another type is the registering code's mistake; it must not reach the caller.
    remoteconfig::LogError(fmt::format("2nd RemoteValue of key '{}' failed! Its default is {}, not {}", key,
                                       BoxedTypeName(entry), TypeName<T>()));
    return false;
  }
  remoteconfig::Log(ResolutionLine("2nd", key, Text(value.Value()), value.Source()));
  return true;
}

template <class T>
RemoteValue<T> FirebaseRemote::Resolve(const std::string& key, int typeCode, T staticValue) {
  RemoteValue<T> value(staticValue, static_cast<int>(FetchSource::StaticValue));
  if (GetValueFromRemote(key, typeCode, value)) return value;
  if (GetValueFromDefaults(key, value)) return value;
  remoteconfig::Log(ResolutionLine("3rd", key, Text(staticValue), FetchSource::StaticValue));
  return RemoteValue<T>(std::move(staticValue), static_cast<int>(FetchSource::StaticValue));
}

RemoteValue<int> FirebaseRemote::GetValueInteger(const std::string& key) { return Resolve<int>(key, kInt32, 0); }
RemoteValue<bool> FirebaseRemote::GetValueBoolean(const std::string& key) {
  return Resolve<bool>(key, kBoolean, false);
}
RemoteValue<float> FirebaseRemote::GetValueFloat(const std::string& key) { return Resolve<float>(key, kSingle, 0.0f); }
RemoteValue<std::string> FirebaseRemote::GetValueString(const std::string& key) {
  return Resolve<std::string>(key, kString, std::string());
}

// --- Fetch cycle -----------------------------------------------------------------------------

void FirebaseRemote::InitRemoteConfig() {
  engine::Log::Info("Enabling firebase RemoteConfig");
  std::map<std::string, std::string> inApp;
  for (const auto& [key, value] : defaults)
    if (value.index() != 0) inApp[key] = DefaultText(value);
  // The continuation does not look at the task's outcome: the fetch starts even if setting the
  // defaults failed.
  sdk::RemoteConfig::DefaultInstance()
      .SetDefaultsAsync(std::move(inApp))
      .ContinueWithOnMainThread([](const sdk::Task<sdk::Done>&) { FetchDataAsync(); });
}

void FirebaseRemote::FetchDataAsync() {
  engine::Log::Info("RemoteConfig Fetching remote data...");
  sdk::RemoteConfig::DefaultInstance().FetchAsync(std::chrono::seconds(0)).ContinueWithOnMainThread(&FetchComplete);
}

void FirebaseRemote::FetchComplete(const sdk::Task<sdk::Done>& fetchTask) {
  if (!fetchTask.IsCompleted()) {
    engine::Log::Error("RemoteConfig Retrieval hasn't finished.");
    return;
  }
  sdk::RemoteConfig& config = sdk::RemoteConfig::DefaultInstance();
  const sdk::ConfigInfo info = config.Info();
  // Completion does not mean success, so the recorded status decides. On failure nothing is
  // activated or parsed and OnFetchComplete is not raised.
  if (info.lastFetchStatus != sdk::LastFetchStatus::Success) {
    engine::Log::Error(fmt::format("RemoteConfig FetchComplete was unsuccessful info.LastFetchStatus : {}",
                                   sdk::ToString(info.lastFetchStatus)));
    return;
  }
  config.ActivateAsync().ContinueWithOnMainThread([](const sdk::Task<bool>&) {
    const sdk::ConfigInfo now = sdk::RemoteConfig::DefaultInstance().Info();
    engine::Log::Info(fmt::format("RemoteConfig data loaded and ready for use. Last fetch time {}.",
                                  sdk::FormatDateTime(now.fetchTime)));
    // ParseData goes first so that subscribers run after the sink has taken the new settings, and
    // a parse that throws keeps the event from being raised.
    if (ParseData() && OnFetchComplete.HasSubscribers()) OnFetchComplete.Invoke();
  });
}

bool FirebaseRemote::ParseData() {
  try {
    const std::string text = GetValueString("AdsSettings").Value();
    // Text under three characters, such as "{}", counts as no settings: nothing is handed over or
    // reported, yet the true result still lets OnFetchComplete be raised.
    if (text.size() < 3) return true;
    std::string error;
    const auto settings = AdsRemoteSettings::FromJson(text, &error);
    // Text of the wrong shape is refused whole: the settings in force stay.
    if (!settings) throw std::invalid_argument("\"AdsSettings\" refused: " + error);
    // The sink runs before the report, so if it throws, the report is skipped and the result is
    // false.
    if (adsSettingsSink_) adsSettingsSink_(*settings);
    AnalyticsManager::ReportAdsRemoteConfig(text);
    return true;
  } catch (const std::exception& e) {
    remoteconfig::LogException(e);
    return false;
  }
}
