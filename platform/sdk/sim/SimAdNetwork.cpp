#include "sdk/sim/SimAdNetwork.h"

namespace sdk::sim {

namespace {
template <class T>
T ScriptedOr(const std::optional<nlohmann::json>& s, const char* key, T otherwise) {
  if (!s || !s->contains(key)) return otherwise;
  try {
    return (*s)[key].get<T>();
  } catch (const nlohmann::json::exception&) {
    return otherwise;
  }
}
}  // namespace

double DefaultWatchSeconds(const std::string& format) { return format == "rewarded" ? 5.0 : 3.0; }

LoadOutcome SimAdNetwork::DecideLoad(const std::string& format) {
  const auto scripted = TakeScripted(format + ".load");
  const services::BehaviourSection sec = Format(format);
  LoadOutcome out;
  out.fill = scripted && scripted->contains("fill") ? ScriptedOr(scripted, "fill", true)
                                                    : Chance(format + ".fill", sec.Number("fill", 1.0, 0.0, 1.0));
  out.latency = scripted && scripted->contains("latency_ms")
                    ? ScriptedOr(scripted, "latency_ms", 300.0) / 1000.0
                    : DrawLatency(format + ".latency", sec.LatencyOf("latency_ms", services::Latency::Fixed(0.3)));
  if (out.fill) return out;
  const std::string error = ScriptedOr<std::string>(scripted, "error", sec.Text("error", "no_fill"));
  if (error == "timeout") {
    out.latency = sec.Number("timeout_ms", 8000.0, 0.0, 600000.0) / 1000.0;
    out.code = -1;
    out.message = "Request timed out.";
  } else if (error == "network") {
    out.code = 2;
    out.message = "Network error.";
  } else {
    out.code = 3;
    out.message = "No fill.";
  }
  return out;
}

ShowOutcome SimAdNetwork::DecideShow(const std::string& format) {
  const auto scripted = TakeScripted(format + ".show");
  const services::BehaviourSection sec = Format(format);
  ShowOutcome out;
  out.fail = scripted && scripted->contains("fail")
                 ? ScriptedOr(scripted, "fail", false)
                 : Chance(format + ".show_fail", sec.Number("show_fail", 0.0, 0.0, 1.0));
  const double watchMs = sec.Number("watch_ms", DefaultWatchSeconds(format) * 1000.0, 0.0, 600000.0);
  out.watch = ScriptedOr(scripted, "watch_ms", watchMs) / 1000.0;
  out.reward = scripted && scripted->contains("reward")
                   ? ScriptedOr(scripted, "reward", true)
                   : Chance(format + ".reward", sec.Number("reward", 1.0, 0.0, 1.0));
  out.click = scripted && scripted->contains("click") ? ScriptedOr(scripted, "click", false)
                                                      : Chance(format + ".click", sec.Number("click", 0.0, 0.0, 1.0));
  return out;
}

double SimAdNetwork::ExpirySeconds(const std::string& format) const {
  return Format(format).Number("expiry_s", 3600.0, 0.0, 1e7);
}

}  // namespace sdk::sim
