#include "analytics/Analytics.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace {

struct State {
  std::string directory;
  std::vector<std::string> recorded;
};
State& S() {
  static State s;
  return s;
}

void Record(nlohmann::json line) {
  std::string text = line.dump();
  auto& s = S();
  if (!s.directory.empty()) {
    std::ofstream out(std::filesystem::path(s.directory) / "events.jsonl", std::ios::app);
    if (out) out << text << '\n';
  }
  if (s.recorded.size() >= 100000) s.recorded.clear();
  s.recorded.push_back(std::move(text));
}

// One level step: AppMetrica's "GameData" event first, then GameAnalytics.
void LevelStep(int levelNo, const char* step, const std::string& gameAnalyticsKind, const std::string& gameAnalyticsName) {
  nlohmann::json value;
  value[fmt::format("Level_{}", levelNo)] = step;
  Record({{"service", "AppMetrica"}, {"event", "GameData"}, {"value", value.dump()}});
  Record({{"service", "GameAnalytics"}, {"event", gameAnalyticsKind}, {"value", gameAnalyticsName}});
}

}  // namespace

void Analytics::LogEvent(const std::string& eventName, const Parameters& parameter) {
  nlohmann::json params = nlohmann::json::object();
  for (const auto& [k, v] : parameter) params[k] = v;
  Record({{"service", "Firebase"}, {"event", eventName}, {"parameters", params}});
}

void Analytics::LogAppMatricStart(int n) {
  engine::Log::Info(fmt::format("$Level_Start_{}", n));
  LevelStep(n, "Start", "progression:Start", fmt::format("Level_{}", n));
}
void Analytics::LogAppMatricComplete(int n) {
  LevelStep(n, "Complete", "progression:Complete", fmt::format("Level_{}", n));
}
void Analytics::LogAppMatricOutlineComplete(int n) {
  LevelStep(n, "Outline_Complete", "design", fmt::format("Level_{}_Outline_Completed", n));
}
void Analytics::LogAppMatricColorSelection(int n) {
  LevelStep(n, "Color_Selected", "design", fmt::format("Level_{}_Color_Selected", n));
}
void Analytics::LogAppMatricSkip(int n) { LevelStep(n, "Skip", "design", fmt::format("Level_{}_Skip", n)); }
void Analytics::LogAppMatricNext(int n) { LevelStep(n, "Next", "design", fmt::format("Level_{}_Next", n)); }

void Analytics::SetOutputDirectory(const std::string& directory) { S().directory = directory; }
const std::vector<std::string>& Analytics::Recorded() { return S().recorded; }
void Analytics::Clear() { S().recorded.clear(); }
