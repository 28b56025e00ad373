/*
 * Parses a remote-configuration document strictly and works out the parameters one installation
 * gets from it. The reading helpers report a fault by throwing Fault, which
 * ParseRemoteConfigDocument turns into an error text and an empty result. ParametersFor then lays
 * the arm PickVariant chooses for each experiment over the plain parameters. No state is kept
 * between calls, so the same document and installation id give the same parameters each time.
 */
#include "sdk/RemoteConfigDocument.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/JsonText.h"

namespace sdk {

namespace {

using nlohmann::json;

// Weights are kept small so their sum never overflows and a pick stays cheap.
constexpr int kMaxWeight = 1000000;

// 64-bit FNV-1a, with the multiplication wrapping modulo 2^64. Unlike std::hash, its result does
// not depend on the standard library, so an installation keeps its variant across builds; changing
// it would reshuffle running experiments. Reading bytes as unsigned char keeps those above 127
// from being sign-extended.
std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

struct Fault {
  std::string what;
};

// Being [[noreturn]], it can end functions such as ParameterText without a return value after it.
[[noreturn]] void Throw(const std::string& what) { throw Fault{what}; }

void OnlyKeys(const json& object, const std::string& where, std::initializer_list<const char*> keys) {
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (const char* k : keys) known = known || key == k;
    if (!known) Throw("unknown key \"" + key + "\" in " + where);
  }
}

// The key must be present: at() throws the library's own exception for a missing one, which is not
// a Fault. The reference points into `parent`.
const json& Object(const json& parent, const char* key, const std::string& where) {
  const json& v = parent.at(key);
  if (!v.is_object()) Throw("\"" + std::string(key) + "\" in " + where + " must be an object, found " + v.type_name());
  return v;
}

// The range is checked at 64 bits, before narrowing, so 3000000000 is reported as out of range
// instead of wrapping into an int. A number written as 5.0 is refused, as it parses as a float.
int Integer(const json& v, const std::string& name, int lo, int hi) {
  if (!v.is_number_integer()) Throw(name + " must be an integer, found " + v.type_name());
  const auto n = v.get<std::int64_t>();
  if (n < lo || n > hi)
    Throw(name + " must be from " + std::to_string(lo) + " to " + std::to_string(hi) + ", found " + std::to_string(n));
  return static_cast<int>(n);
}

// A text is returned bare, since dump() would put quotes around it. Other structured values become
// compact JSON: { "a": 1 } gives {"a":1}. A null is a fault.
std::string ParameterText(const json& v, const std::string& key) {
  switch (v.type()) {
    case json::value_t::string:
      return v.get<std::string>();
    case json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
    case json::value_t::object:
    case json::value_t::array:
      return v.dump();
    default:
      Throw("parameter \"" + key + "\" must be a text, number, boolean or object, found " + v.type_name());
  }
}

RemoteConfigBehaviour::Outcome OutcomeNamed(const json& v) {
  if (!v.is_string()) Throw(std::string("behaviour \"outcome\" must be a text, found ") + v.type_name());
  const std::string s = v.get<std::string>();
  if (s == "success") return RemoteConfigBehaviour::Outcome::Success;
  if (s == "error") return RemoteConfigBehaviour::Outcome::Error;
  if (s == "throttled") return RemoteConfigBehaviour::Outcome::Throttled;
  if (s == "hang") return RemoteConfigBehaviour::Outcome::Hang;
  Throw("behaviour \"outcome\" must be success, error, throttled or hang, found \"" + s + "\"");
}

RemoteConfigExperiment ReadExperiment(const json& e, std::size_t index) {
  const std::string where = "experiment " + std::to_string(index);
  if (!e.is_object()) Throw(where + " must be an object, found " + e.type_name());
  OnlyKeys(e, where, {"parameter", "salt", "variants"});
  RemoteConfigExperiment x;
  // The contains test comes first because operator[] on a const json must not be given a missing
  // key.
  if (!e.contains("parameter") || !e["parameter"].is_string() || e["parameter"].get<std::string>().empty())
    Throw(where + " needs a \"parameter\" text");
  x.parameter = e["parameter"].get<std::string>();
  // Experiments without a salt hash an installation alike, so with equal weights they all pick the
  // same arm index for it.
  if (e.contains("salt")) {
    if (!e["salt"].is_string()) Throw(where + " \"salt\" must be a text");
    x.salt = e["salt"].get<std::string>();
  }
  if (!e.contains("variants") || !e["variants"].is_array() || e["variants"].empty())
    Throw(where + " needs a non-empty \"variants\" list");
  long long total = 0;
  for (const json& arm : e["variants"]) {
    const std::string armWhere = where + " variant " + std::to_string(x.variants.size());
    if (!arm.is_object()) Throw(armWhere + " must be an object");
    OnlyKeys(arm, armWhere, {"value", "weight"});
    if (!arm.contains("value")) Throw(armWhere + " needs a \"value\"");
    RemoteConfigExperiment::Arm a;
    a.value = ParameterText(arm["value"], x.parameter);
    // Without weights each arm counts 1, which gives equal shares. A weight of 0 is allowed and
    // keeps the arm listed but never picked, as long as another arm has a weight.
    a.weight = arm.contains("weight") ? Integer(arm["weight"], armWhere + " \"weight\"", 0, kMaxWeight) : 1;
    total += a.weight;
    x.variants.push_back(std::move(a));
  }
  if (total <= 0) Throw(where + " has no variant with a weight above 0");
  return x;
}

}  // namespace

std::optional<RemoteConfigDocument> ParseRemoteConfigDocument(const std::string& text, const std::string& origin,
                                                              std::string* error) {
  auto fail = [&](const std::string& what) -> std::optional<RemoteConfigDocument> {
    if (error) *error = "remote configuration " + origin + ": " + what;
    return std::nullopt;
  };
  std::string why;
  const std::optional<json> parsed = engine::ParseJson(text, &why);
  if (!parsed) return fail(why);
  const json& doc = *parsed;
  // Only Fault is caught, so keys and types are tested before values are read. A fault midway
  // drops everything gathered in `out`.
  try {
    if (!doc.is_object()) Throw(std::string("expected a JSON object, found ") + doc.type_name());
    OnlyKeys(doc, "the document", {"parameters", "experiments", "behaviour"});
    RemoteConfigDocument out;
    if (doc.contains("parameters")) {
      for (const auto& [key, value] : Object(doc, "parameters", "the document").items())
        out.parameters[key] = ParameterText(value, key);
    }
    if (doc.contains("experiments")) {
      const json& list = doc["experiments"];
      if (!list.is_array()) Throw(std::string("\"experiments\" must be a list, found ") + list.type_name());
      for (std::size_t i = 0; i < list.size(); ++i) out.experiments.push_back(ReadExperiment(list[i], i));
    }
    if (doc.contains("behaviour")) {
      const json& b = Object(doc, "behaviour", "the document");
      OnlyKeys(b, "\"behaviour\"", {"latency_ms", "outcome", "throttle_seconds"});
      if (b.contains("latency_ms"))
        out.behaviour.latencyMs = Integer(b["latency_ms"], "behaviour \"latency_ms\"", 0, 600000);
      if (b.contains("outcome")) out.behaviour.outcome = OutcomeNamed(b["outcome"]);
      // The upper bound, 86400 * 30 = 2592000 seconds, equals the longest throttle the client
      // accepts.
      if (b.contains("throttle_seconds"))
        out.behaviour.throttleSeconds = Integer(b["throttle_seconds"], "behaviour \"throttle_seconds\"", 1, 86400 * 30);
    }
    return out;
  } catch (const Fault& f) {
    return fail(f.what);
  }
}

// Lays the weights end to end and finds the arm the hash falls into. With weights 50, 30 and 20
// the total is 100; a bucket of 65 passes the first arm, leaving 15, which is below 30, so index 1
// is picked. Weights must not be negative, as the casts would turn them into huge numbers.
// Changing the total or the order of arms can move installations to another arm.
std::size_t PickVariant(const RemoteConfigExperiment& experiment, const std::string& installationId) {
  std::uint64_t total = 0;
  for (const auto& arm : experiment.variants) total += static_cast<std::uint64_t>(arm.weight);
  // Avoids a modulo by zero. The 0 is returned for an empty list too, so the caller must check for
  // arms before indexing.
  if (total == 0) return 0;
  std::uint64_t bucket = Fnv1a(experiment.salt + "/" + installationId) % total;
  for (std::size_t i = 0; i < experiment.variants.size(); ++i) {
    const auto w = static_cast<std::uint64_t>(experiment.variants[i].weight);
    if (bucket < w) return i;
    bucket -= w;
  }
  return experiment.variants.size() - 1;
}

std::map<std::string, std::string> ParametersFor(const RemoteConfigDocument& document,
                                                 const std::string& installationId) {
  std::map<std::string, std::string> out = document.parameters;
  // Experiments apply in document order: when two name the same parameter, the later one wins. A
  // parameter with no plain value is added.
  for (const auto& x : document.experiments)
    if (!x.variants.empty()) out[x.parameter] = x.variants[PickVariant(x, installationId)].value;
  return out;
}

}  // namespace sdk
