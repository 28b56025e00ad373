/*
 * Reads service settings from a JSON document so that a bad value never stops a service.
 * LoadBehaviourFile turns a file into one JSON object, and a BehaviourSection looks up keys in one
 * object of such a document, with Section stepping down into nested ones. A missing key quietly
 * gives the caller's default; a value of the wrong type or range gives the default too and is
 * reported through the problem sink.
 */
#include "services/Behaviour.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/BoundedFile.h"
#include "engine/JsonText.h"

namespace services {

double Latency::Draw(RandomStream& stream) const {
  double s = a;
  switch (kind) {
    case Kind::Fixed:
      break;
    case Kind::Uniform:
      // The upper bound is raised to a when b is smaller, so a = 2 and b = 1 draws from 2 to 2
      // rather than from a reversed range.
      s = stream.Uniform(a, std::max(a, b));
      break;
    case Kind::Lognormal:
      s = stream.Lognormal(a, b);
      break;
  }
  return std::max(0.0, s);
}

// section is a plain pointer into the document, so holding document_ keeps it valid. A null
// section is allowed and makes every lookup find nothing.
BehaviourSection::BehaviourSection(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* section,
                                   std::string path, BehaviourProblemSink problems)
    : document_(std::move(document)), section_(section), path_(std::move(path)), problems_(std::move(problems)) {}

const nlohmann::json* BehaviourSection::Find(std::string_view key) const {
  if (!section_ || !section_->is_object()) return nullptr;
  auto it = section_->find(key);
  // A key that holds JSON null still counts as found, so the typed readers report it instead of
  // treating it as missing.
  return it == section_->end() ? nullptr : &*it;
}

bool BehaviourSection::Has(std::string_view key) const { return Find(key) != nullptr; }

const nlohmann::json* BehaviourSection::Raw(std::string_view key) const { return Find(key); }

void BehaviourSection::Problem(std::string_view key, const std::string& expected, const nlohmann::json& found) const {
  if (!problems_) return;
  // The full path tells the reader where to look: flow_ms inside consent is reported as
  // consent.flow_ms.
  const std::string where = path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key);
  problems_(fmt::format("service behaviour {}: expected {}, found {}; using the default", where, expected,
                        engine::JsonExcerpt(found)));
}

double BehaviourSection::Number(std::string_view key, double def, double min, double max) const {
  const nlohmann::json* v = Find(key);
  if (!v) return def;
  // Both bounds are allowed. A value outside them is not clamped: 700000 against a maximum of
  // 600000 gives def, not 600000.
  if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < min || v->get<double>() > max) {
    Problem(key, fmt::format("a number from {} to {}", min, max), *v);
    return def;
  }
  return v->get<double>();
}

int BehaviourSection::Integer(std::string_view key, int def, int min, int max) const {
  const nlohmann::json* v = Find(key);
  if (!v) return def;
  // A number written as 5.0 is a floating-point value in JSON terms here and is refused. The range
  // is checked in 64 bits, before the cast to int could cut anything off.
  if (!v->is_number_integer() || v->get<std::int64_t>() < min || v->get<std::int64_t>() > max) {
    Problem(key, fmt::format("a whole number from {} to {}", min, max), *v);
    return def;
  }
  return static_cast<int>(v->get<std::int64_t>());
}

bool BehaviourSection::Flag(std::string_view key, bool def) const {
  const nlohmann::json* v = Find(key);
  if (!v) return def;
  if (!v->is_boolean()) {
    Problem(key, "true or false", *v);
    return def;
  }
  return v->get<bool>();
}

std::string BehaviourSection::Text(std::string_view key, std::string def) const {
  const nlohmann::json* v = Find(key);
  if (!v) return def;
  if (!v->is_string()) {
    Problem(key, "a text", *v);
    return def;
  }
  return v->get<std::string>();
}

Latency BehaviourSection::LatencyOf(std::string_view key, Latency def) const {
  const nlohmann::json* v = Find(key);
  if (!v) return def;
  constexpr double kMaxMs = 24.0 * 3600.0 * 1000.0;
  // Returns the value still in milliseconds, or nothing if it is missing, not a number, negative
  // or above 24 hours (86400000).
  auto ms = [&](const nlohmann::json& o, const char* k) -> std::optional<double> {
    auto it = o.find(k);
    if (it == o.end() || !it->is_number()) return std::nullopt;
    const double x = it->get<double>();
    if (!std::isfinite(x) || x < 0.0 || x > kMaxMs) return std::nullopt;
    return x;
  };
  const char* expected = "milliseconds: a number, {\"min\": a, \"max\": b} or {\"median\": m, \"sigma\": s}";
  if (v->is_number()) {
    const double x = v->get<double>();
    if (std::isfinite(x) && x >= 0.0 && x <= kMaxMs) return Latency::Fixed(x / 1000.0);
  } else if (v->is_object()) {
    // Tried before the median form. {"min": 100, "max": 300} becomes 0.1 to 0.3 seconds; a
    // reversed pair falls through and, without a valid median and sigma, ends in the default.
    if (auto lo = ms(*v, "min"), hi = ms(*v, "max"); lo && hi && *lo <= *hi)
      return Latency::Between(*lo / 1000.0, *hi / 1000.0);
    auto median = ms(*v, "median");
    auto sigma = v->find("sigma");
    // sigma is a spread without a unit, so unlike the median it is not divided by 1000.
    if (median && sigma != v->end() && sigma->is_number() && sigma->get<double>() >= 0.0 && sigma->get<double>() <= 5.0)
      return Latency::AroundMedian(*median / 1000.0, sigma->get<double>());
  }
  Problem(key, expected, *v);
  return def;
}

BehaviourSection BehaviourSection::Section(std::string_view key) const {
  const std::string path = path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key);
  const nlohmann::json* v = Find(key);
  if (v && !v->is_object()) {
    Problem(key, "an object", *v);
    // The wrong type is reported once here. The section returned is then empty, so reads from it
    // give their defaults without further reports.
    v = nullptr;
  }
  return BehaviourSection(document_, v, path, problems_);
}

std::optional<nlohmann::json> LoadBehaviourFile(const std::string& path, std::string* error) {
  // Every failure takes this path: the reason goes to error if the caller passed one, and the
  // empty result means there is no document to use.
  auto fail = [&](const std::string& why) -> std::optional<nlohmann::json> {
    if (error) *error = fmt::format("service behaviour file {}: {}; the services run on their defaults", path, why);
    return std::nullopt;
  };
  std::string why;
  const std::optional<std::string> text = engine::ReadBoundedFile(path, &why);
  if (!text) return fail(why);
  std::optional<nlohmann::json> parsed = engine::ParseJson(*text, &why);
  if (!parsed) return fail("is not JSON: " + why);
  nlohmann::json doc = std::move(*parsed);
  if (!doc.is_object()) return fail("must hold one object with a section per service");
  return doc;
}

}  // namespace services
