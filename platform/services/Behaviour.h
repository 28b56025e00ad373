#pragma once
// The behaviour of the simulated services: fill rates, latencies, failures, time-outs. One JSON
// object with a section per service, named by --service-behaviour or the settings file:
//
//   {"admob": {"initialize_ms": 300, "interstitial": {"fill": 0.8, "latency_ms": {"min": 200, "max": 900}}},
//    "firebase": {"dependency_check_ms": 200}}
//
// Every value has a default that makes a normal run play normally, so a missing file, section or
// key is not an error. A value of the wrong type or out of range is reported (naming the file
// path of the key, what was expected and what was found) and its default is used.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "services/RandomStream.h"

namespace services {

// How long something takes. In the file: a number of milliseconds (fixed), {"min": a, "max": b}
// (uniform, milliseconds) or {"median": m, "sigma": s} (log-normal, milliseconds).
struct Latency {
  enum class Kind { Fixed, Uniform, Lognormal };
  Kind kind = Kind::Fixed;
  double a = 0.0;  // fixed or min or median, seconds
  double b = 0.0;  // max, seconds; sigma for log-normal

  static Latency Fixed(double seconds) { return {Kind::Fixed, seconds, 0.0}; }
  static Latency Between(double minSeconds, double maxSeconds) { return {Kind::Uniform, minSeconds, maxSeconds}; }
  static Latency AroundMedian(double medianSeconds, double sigma) { return {Kind::Lognormal, medianSeconds, sigma}; }

  // One draw, in seconds (never negative). A fixed latency draws nothing from the stream.
  double Draw(RandomStream& stream) const;
};

// Reports a problem with the behaviour file; must be callable from any thread.
using BehaviourProblemSink = std::function<void(const std::string&)>;

// A read-only view of one section. Cheap to copy; keeps the document alive.
class BehaviourSection {
 public:
  BehaviourSection() = default;
  BehaviourSection(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* section, std::string path,
                   BehaviourProblemSink problems);

  // The path of this section in the file, e.g. "admob.interstitial".
  const std::string& path() const { return path_; }
  // Whether the file has this key here.
  bool Has(std::string_view key) const;

  double Number(std::string_view key, double def, double min, double max) const;
  int Integer(std::string_view key, int def, int min, int max) const;
  bool Flag(std::string_view key, bool def) const;
  std::string Text(std::string_view key, std::string def) const;
  // Seconds, written in the file as milliseconds under `key` (see Latency).
  Latency LatencyOf(std::string_view key, Latency def) const;
  // A nested section (empty when absent or not an object; the latter is reported).
  BehaviourSection Section(std::string_view key) const;
  // The raw value, for a service's own shapes; nullptr when absent.
  const nlohmann::json* Raw(std::string_view key) const;

 private:
  const nlohmann::json* Find(std::string_view key) const;
  void Problem(std::string_view key, const std::string& expected, const nlohmann::json& found) const;

  std::shared_ptr<const nlohmann::json> document_;
  const nlohmann::json* section_ = nullptr;
  std::string path_;
  BehaviourProblemSink problems_;
};

// Reads a behaviour file. A missing file, text that is not JSON, or a top level that is not an
// object gives std::nullopt and the reason in *error (naming the file); the caller then runs on
// the defaults.
std::optional<nlohmann::json> LoadBehaviourFile(const std::string& path, std::string* error);

}  // namespace services
