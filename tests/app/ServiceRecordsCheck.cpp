// Checks the service call logs a headless run left in <data dir>/services: no service saw a
// call that breaks its rules; every level start reached Firebase exactly once as
// "Level_Started_NN" (NN the level, at least two digits), matching the GameAnalytics and
// AppMetrica starts one for one; and every file stayed within its rotation bound.
//
//   tracepaint-check-services <services dir> [max file bytes]

#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// Keeps file order, which main relies on when it compares the services' starts. Faults do not stop
// the run: a file that cannot be opened gives an empty list and one problem, and a line that does
// not parse is reported by number and left out. A blank line counts as not JSON too.
std::vector<nlohmann::json> ReadLog(const std::filesystem::path& file, std::vector<std::string>& problems) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  if (!in) {
    problems.push_back("missing " + file.string());
    return lines;
  }
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    // With exceptions off, a bad line comes back as a discarded value instead of throwing.
    auto line = nlohmann::json::parse(text, nullptr, false);
    if (line.is_discarded())
      problems.push_back(fmt::format("{}:{} is not JSON", file.string(), number));
    else
      lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  const auto usage = [&](std::FILE* to) { std::fprintf(to, "usage: %s <services dir> [max file bytes]\n", argv[0]); };
  if (argc >= 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    usage(stdout);
    return 0;
  }
  if (argc < 2 || argc > 3) {
    usage(stderr);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  // The error_code overload makes a path that cannot be examined read as "not a folder" instead of
  // throwing.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    std::fprintf(stderr, "tracepaint-check-services: %s is not a folder of service logs\n", dir.string().c_str());
    usage(stderr);
    return 2;
  }
  std::uintmax_t maxBytes = 4u * 1024u * 1024u;
  if (argc > 2) {
    const std::string_view text = argv[2];
    // The end pointer is compared as well because from_chars stops at the first non-digit: "12k"
    // would otherwise pass as 12.
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), maxBytes);
    if (err != std::errc() || end != text.data() + text.size()) {
      std::fprintf(stderr, "tracepaint-check-services: max file bytes \"%s\" is not a whole number\n", argv[2]);
      return 2;
    }
  }
  std::vector<std::string> problems;

  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".jsonl") continue;
    // The bound has 64 KiB of slack: with the default of 4194304, a file of 4259840 bytes passes
    // and one byte more is a problem. This stands before the skip below, so rotated files are
    // measured although their lines are not read.
    if (entry.file_size() > maxBytes + 64 * 1024)
      problems.push_back(fmt::format("{} has {} bytes, past its bound", entry.path().string(), entry.file_size()));
    const std::string name = entry.path().filename().string();
    if (name.find(".1.jsonl") != std::string::npos) continue;  // an earlier run's
    for (const auto& line : ReadLog(entry.path(), problems))
      if (line.value("op", "") == "violation") problems.push_back(name + ": " + line.dump());
  }

  // Firebase's level starts against GameAnalytics' and AppMetrica's, in order.
  const std::regex started("Level_Started_([0-9]+)");
  std::vector<std::string> firebase, gameAnalytics, appMetrica;
  // The loop above sees just the files that exist; naming the three logs here is what reports an
  // absent one.
  for (const auto& line : ReadLog(dir / "firebase.jsonl", problems)) {
    std::smatch m;
    const std::string name = line.value("name", "");
    // The whole name must match. "Level_Started_7" is still collected, and then differs from the
    // "Level_Started_07" built below, so missing padding shows up as a mismatch.
    if (line.value("op", "") == "logEvent" && std::regex_match(name, m, started)) firebase.push_back(name);
  }
  for (const auto& line : ReadLog(dir / "gameanalytics.jsonl", problems))
    if (line.value("op", "") == "progression" && line.value("status", "") == "Start") {
      const std::string p = line.value("progression01", "");
      // Takes the digits after the first underscore and pads them to two: a value ending in "_7"
      // gives "Level_Started_07", one ending in "_12" gives "Level_Started_12".
      gameAnalytics.push_back(fmt::format("Level_Started_{:02}", std::stoi(p.substr(p.find('_') + 1))));
    }
  for (const auto& line : ReadLog(dir / "appmetrica.jsonl", problems))
    if (line.value("op", "") == "reportEvent" && line.value("name", "") == "GameData") {
      // The event's value is itself JSON held in a string, hence the second parse. A missing value
      // becomes an empty object and is passed over.
      const auto value = nlohmann::json::parse(line.value("value", "{}"), nullptr, false);
      if (!value.is_object() || value.empty()) continue;
      const auto& [key, step] = *value.items().begin();
      if (step == "Start")
        appMetrica.push_back(fmt::format("Level_Started_{:02}", std::stoi(key.substr(key.find('_') + 1))));
    }
  // Without this, three logs with no starts at all would compare equal and pass.
  if (firebase.empty()) problems.push_back("no level start reached Firebase");
  // Compares names, order and repeats, while the message gives counts alone; equal counts in it
  // mean that a name or the order differs.
  if (firebase != gameAnalytics)
    problems.push_back(
        fmt::format("{} Firebase level starts against {} GameAnalytics starts", firebase.size(), gameAnalytics.size()));
  if (firebase != appMetrica)
    problems.push_back(
        fmt::format("{} Firebase level starts against {} AppMetrica starts", firebase.size(), appMetrica.size()));

  for (const auto& p : problems) std::fprintf(stderr, "tracepaint-check-services: %s\n", p.c_str());
  std::printf("%zu level starts, %zu problems\n", firebase.size(), problems.size());
  return problems.empty() ? 0 : 1;
}
