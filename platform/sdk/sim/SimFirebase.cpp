/*
 * Serves both Firebase interfaces from one recorded service. The dependency check settles its
 * outcome when it is called, waits on the service's worker, and hands the continuation to the
 * main-thread queue. Analytics calls are recorded at once; logged events then go through Check,
 * which reports broken limits as violations without dropping the event.
 */
#include "sdk/sim/SimFirebase.h"

#include <array>

#include "sdk/Continuations.h"

namespace sdk::sim {

namespace {

constexpr std::size_t kMaxNameLength = 40;
constexpr std::size_t kMaxParameters = 25;
constexpr std::size_t kMaxStringValue = 100;
constexpr std::array kReservedPrefixes = {"firebase_", "google_", "ga_"};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

nlohmann::ordered_json ParameterLine(const FirebaseParameter& p) {
  if (const auto* s = std::get_if<std::string>(&p.value)) return {{"name", p.name}, {"type", "string"}, {"value", *s}};
  // std::get throws if the value holds neither a string nor a double.
  return {{"name", p.name}, {"type", "double"}, {"value", std::get<double>(p.value)}};
}

}  // namespace

std::string FirebaseNameProblem(const std::string& name) {
  // Rules are tried in order and the first broken one is returned, so "1st_win!" reports its
  // leading digit and not the exclamation mark.
  if (name.empty() || name.size() > kMaxNameLength) return "\"" + name + "\" is not 1 to 40 characters long";
  if (!IsLetter(name[0])) return "\"" + name + "\" does not start with a letter";
  for (char c : name)
    if (!IsLetter(c) && !(c >= '0' && c <= '9') && c != '_')
      return "\"" + name + "\" holds a character other than letters, digits and underscores";
  // rfind with position 0 can match only at the start: "ga_score" is refused, "mega_score" passes.
  // The comparison is case-sensitive.
  for (const char* prefix : kReservedPrefixes)
    if (name.rfind(prefix, 0) == 0) return "\"" + name + "\" starts with the reserved prefix " + prefix;
  return {};
}

void SimFirebase::CheckAndFixDependenciesAsync(Continuation then) {
  RecordCall("checkDependencies");
  // Latency, status and fault are all fixed during this call, so changing the behaviour later does
  // not alter a check already under way.
  const auto scripted = TakeScripted("checkDependencies");
  double latency =
      DrawLatency("checkDependencies", behaviour().LatencyOf("dependency_check_ms", services::Latency::Fixed(0.2)));
  std::string fault = behaviour().Text("dependency_fault", "");
  DependencyStatus status = DependencyStatusFromString(behaviour().Text("dependency_status", "Available"));
  if (scripted) {
    // Scripts give milliseconds while Post takes seconds: 50 becomes 0.05. A missing or
    // non-numeric value keeps the latency drawn above.
    if (scripted->contains("latency_ms") && (*scripted)["latency_ms"].is_number())
      latency = (*scripted)["latency_ms"].get<double>() / 1000.0;
    // A script without "fault" clears the configured fault, so {"status": "UnavailableOther"} ends
    // in that status even when "dependency_fault" is set. A script without "status" keeps the
    // configured one.
    fault = scripted->value("fault", std::string());
    if (scripted->contains("status") && (*scripted)["status"].is_string())
      status = DependencyStatusFromString((*scripted)["status"].get<std::string>());
  }
  // A non-empty fault wins over the status, both in the task and in the recorded outcome.
  const DependencyTask task = fault.empty() ? DependencyTask::Completed(status) : DependencyTask::Faulted(fault);
  nlohmann::ordered_json outcome =
      fault.empty() ? nlohmann::ordered_json{{"status", ToString(status)}} : nlohmann::ordered_json{{"fault", fault}};
  Post(latency, "checkDependenciesCompleted", std::move(outcome), [then = std::move(then), task] {
    // Second hop: this step runs on the worker, so it only queues the continuation. Calling it
    // directly would run the caller's code off the main thread.
    Continuations::Post([then, task] {
      if (then) then(task);
    });
  });
}

void SimFirebase::SetLogLevel(FirebaseLogLevel level) { RecordCall("setLogLevel", {{"level", ToString(level)}}); }

void SimFirebase::Check(const std::string& name, const std::vector<FirebaseParameter>* parameters) {
  if (auto problem = FirebaseNameProblem(name); !problem.empty()) Violation("logEvent", "event name " + problem);
  // Null marks the overload without parameters, where the name is all there is to check.
  if (!parameters) return;
  // Checking goes on after a violation, so an event with 26 parameters, two of them badly named,
  // yields three violations if the rest is valid.
  if (parameters->size() > kMaxParameters)
    Violation("logEvent", name + " has " + std::to_string(parameters->size()) + " parameters, more than 25");
  for (const auto& p : *parameters) {
    if (auto problem = FirebaseNameProblem(p.name); !problem.empty())
      Violation("logEvent", "parameter name " + problem);
    if (const auto* s = std::get_if<std::string>(&p.value); s && s->size() > kMaxStringValue)
      Violation("logEvent", "parameter " + p.name + " has a value longer than 100 characters");
  }
}

void SimFirebase::LogEvent(const std::string& name) {
  // Null parameters in the record tell this overload apart from a call with an empty list, which
  // is written as [].
  RecordCall("logEvent", {{"name", name}, {"parameters", nullptr}});
  Check(name, nullptr);
}

void SimFirebase::LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& p : parameters) list.push_back(ParameterLine(p));
  RecordCall("logEvent", {{"name", name}, {"parameters", std::move(list)}});
  Check(name, &parameters);
}

void SimFirebase::SetConsent(const std::map<ConsentType, ConsentStatus>& consent) {
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  for (const auto& [type, status] : consent) fields[ToString(type)] = ToString(status);
  RecordCall("setConsent", std::move(fields));
}

void SimFirebase::SetAnalyticsCollectionEnabled(bool enabled) {
  RecordCall("setAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

}  // namespace sdk::sim
