/*
 * Records each haptic request and passes it to a player callback if one is set. Both live in one
 * process-wide state, created on first use and without a lock, so calls must not overlap across
 * threads.
 */
#include "haptics/Haptics.h"

namespace haptics {

namespace {
struct State {
  std::function<void(const HapticRequest&)> player;
  std::vector<HapticRequest> history;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

std::string_view ToString(HapticTypes t) {
  switch (t) {
    case HapticTypes::Selection:
      return "Selection";
    case HapticTypes::Success:
      return "Success";
    case HapticTypes::Warning:
      return "Warning";
    case HapticTypes::Failure:
      return "Failure";
    case HapticTypes::LightImpact:
      return "LightImpact";
    case HapticTypes::MediumImpact:
      return "MediumImpact";
    case HapticTypes::HeavyImpact:
      return "HeavyImpact";
    case HapticTypes::RigidImpact:
      return "RigidImpact";
    case HapticTypes::SoftImpact:
      return "SoftImpact";
    case HapticTypes::None:
      return "None";
  }
  // Reached by a value that matches no case above, such as one cast from an integer.
  return "?";
}

void Haptics::Play(HapticTypes type, bool fallback) {
  const HapticRequest r{type, fallback};
  auto& s = S();
  // Limits memory: with 10000 requests stored, the next one empties the history and becomes its
  // single entry.
  if (s.history.size() >= 10000) s.history.clear();
  s.history.push_back(r);
  if (s.player) s.player(r);
}
void Haptics::SetPlayer(std::function<void(const HapticRequest&)> p) { S().player = std::move(p); }
// This refers to the live list, so later Play and ClearHistory calls change what the caller sees.
const std::vector<HapticRequest>& Haptics::History() { return S().history; }
void Haptics::ClearHistory() { S().history.clear(); }

}  // namespace haptics
