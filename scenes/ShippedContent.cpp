/*
 * Fills a GameConfig from a content folder, or from the built-in demo content. The catalogue is
 * required: until it has been read and its templates found, nothing in the config changes and a
 * failure returns false. Pens and murals are optional; each list is parsed into a local vector and
 * replaces the built-in one only when all its entries pass, with faults logged instead of
 * returned.
 */
#include "scenes/ShippedContent.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "assets/AssetLoader.h"
#include "engine/BoundedFile.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Printable.h"
#include "scenes/DemoContent.h"
#include "scenes/DemoMurals.h"
#include "state/CharacterData.h"

namespace scenes {

namespace {

// Reads a JSON array file; nullopt (with the fault logged) when missing or malformed.
std::optional<nlohmann::json> ReadArray(const std::filesystem::path& file) {
  // An absent file gives nullopt without a log line, since pens and murals may be left out. Read,
  // parse and shape faults are logged with the path.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  std::string why;
  // The cap is sixteen times the usual input limit, so a larger file is refused here.
  const std::optional<std::string> text = engine::ReadBoundedFile(file.string(), &why, 16 * engine::kMaxInputFileBytes);
  std::optional<nlohmann::json> j = text ? engine::ParseJson(*text, &why, engine::kMaxJsonDepth, true) : std::nullopt;
  if (!j) {
    engine::Log::PlatformError(file.string() + ": " + why);
    return std::nullopt;
  }
  if (!j->is_array()) {
    engine::Log::PlatformError(file.string() + ": expected a JSON array");
    return std::nullopt;
  }
  return j;
}

// Thrown for a value that parses but breaks a rule. It does not derive from std::exception, so
// LoadShippedContent catches it separately and can add the entry's index to the message.
struct EntryFault {
  std::string what;
};

// Largest pen id or mural number: they become parts of store keys ("Pen" + id).
constexpr double kMaxId = 9999;
// Largest level a mural may open at.
constexpr double kMaxLevel = 1e6;

// A whole number in [min, max]; JSON numbers arrive as doubles, unsigned or signed 64-bit, and
// converting one outside int's range would be undefined, so the range is checked first.
int WholeNumber(const nlohmann::json& value, const char* key, double min, double max) {
  double v = 0;
  if (value.is_number_unsigned()) {
    v = static_cast<double>(value.get<std::uint64_t>());
  } else if (value.is_number()) {
    v = value.get<double>();
  }
  // The range test is written as a negation so that NaN fails too. 3.0 passes as 3, 2.5 fails
  // because its floor is 2, and a string fails on its type although v is still 0.
  if (!value.is_number() || !(v >= min && v <= max) || std::floor(v) != v) {
    throw EntryFault{fmt::format("\"{}\" is {}, not a whole number from {} to {}", key,
                                 engine::Printable(engine::JsonExcerpt(value, 40), 40), min, max)};
  }
  return static_cast<int>(v);
}

// Only an absent key yields `def`, which is not range-checked; a key that is present but null or
// of another type still throws.
int WholeNumber(const nlohmann::json& entry, const char* key, double min, double max, int def) {
  const auto it = entry.find(key);
  return it == entry.end() ? def : WholeNumber(*it, key, min, max);
}

// Dots and slashes are refused, so "../x" cannot pass. The unsigned char matters: std::isalnum is
// undefined for negative values.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name.front() == ' ') return false;
  for (const unsigned char c : name)
    if (!std::isalnum(c) && c != '_' && c != '-' && c != ' ') return false;
  return true;
}

// Cuts at the last dot only: "pen.v2.png" becomes "pen.v2", and a name without a dot is returned
// unchanged.
std::string StripExtension(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The first template the catalogue names that is not in the folder: a level without its
// template would start empty and never finish. Entries without a path are the loader's to report.
std::optional<std::string> FirstMissingTemplate(const std::filesystem::path& root,
                                                const std::vector<CharacterData>& catalogue) {
  // A path "a/b" is looked up as "a/b.prefab" under the root. The reported entry index counts from
  // 0.
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    if (!catalogue[i].CharacterPath) continue;
    const std::filesystem::path file = root / (*catalogue[i].CharacterPath + ".prefab");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
      return fmt::format("{}: entry {} names the template {}, which is not there", (root / "catalogue.json").string(),
                         i, file.string());
  }
  return std::nullopt;
}

}  // namespace

// False means the catalogue could not be used, with the reason in `error` if given. True says
// nothing about pens or murals, which may have fallen back to the built-in lists.
bool LoadShippedContent(const std::string& dir, GameConfig& config, std::string* error) {
  const std::filesystem::path root(dir);
  std::string catalogueError;
  std::error_code ec;
  if (!std::filesystem::exists(root / "catalogue.json", ec)) {
    // The importer writes the catalogue only when asked to make a playable folder.
    if (error)
      *error =
          (root / "catalogue.json").string() + ": cannot open the file; import with --ready to make a playable folder";
    return false;
  }
  auto catalogue = state::ReadCatalogue((root / "catalogue.json").string(), &catalogueError);
  // A catalogue that reads without error but holds no characters is refused as well.
  if (!catalogueError.empty() || catalogue.empty()) {
    if (error)
      *error = catalogueError.empty() ? (root / "catalogue.json").string() + ": no characters" : catalogueError;
    return false;
  }
  if (const auto missing = FirstMissingTemplate(root, catalogue)) {
    if (error) *error = *missing;
    return false;
  }
  // From here on the call succeeds, so the config and the loader's directory change together,
  // after every check that can return false.
  config.catalogue = std::move(catalogue);
  assets::AssetLoader::SetContentDirectory(dir);

  if (auto pens = ReadArray(root / "pens.json")) {
    std::vector<PenEntry> list;
    std::size_t index = 0;
    try {
      for (const auto& p : *pens) {
        PenEntry e;
        e.id = WholeNumber(p.at("id"), "id", 0, kMaxId);
        e.picture = StripExtension(p.at("picture").get<std::string>());
        e.silhouette = StripExtension(p.at("silhouette").get<std::string>());
        e.unlockableByAd = p.value("unlock", std::string("progress")) == "ads";
        list.push_back(e);
        ++index;
      }
      // An empty array keeps the built-in pens and logs nothing.
      if (!list.empty()) config.pens = std::move(list);
    } catch (const EntryFault& e) {
      engine::Log::PlatformError(
          fmt::format("{}: entry {}: {}; the built-in pens are used", (root / "pens.json").string(), index, e.what));
    } catch (const std::exception& e) {
      engine::Log::PlatformError((root / "pens.json").string() + ": " + e.what() + "; the built-in pens are used");
    }
  }
  bool muralsRead = false;
  if (auto murals = ReadArray(root / "murals.json")) {
    std::vector<MuralEntry> list;
    std::size_t index = 0;
    try {
      for (const auto& m : *murals) {
        MuralEntry e;
        e.number = WholeNumber(m.at("number"), "number", 0, kMaxId);
        e.name = m.at("name").get<std::string>();
        e.title = m.value("title", e.name);
        e.picture = StripExtension(m.value("picture", std::string()));
        // Without a finished picture the ordinary one stands in; with neither, both stay empty.
        e.finishedPicture = StripExtension(m.value("finishedPicture", m.value("picture", std::string())));
        e.opens = m.value("opens", std::string("level"));
        if (e.opens != "level" && e.opens != "ads")
          throw EntryFault{
              fmt::format("\"opens\" is \"{}\", not \"level\" or \"ads\"", engine::Printable(e.opens, 40))};
        // The name becomes part of asset addresses and store values: a plain name, no path.
        if (!IsPlainName(e.name))
          throw EntryFault{fmt::format("\"name\" \"{}\" is not a plain name (letters, digits, '_', '-' or ' ')",
                                       engine::Printable(e.name, 40))};
        // Numbers must be unique because they form store keys: two murals sharing one would share
        // their saved progress.
        for (const MuralEntry& earlier : list)
          if (earlier.number == e.number)
            throw EntryFault{fmt::format("\"number\" {} is already mural \"{}\"'s", e.number, earlier.name)};
        e.level = WholeNumber(m, "level", 0, kMaxLevel, 0);
        list.push_back(e);
        ++index;
      }
      // Sorting waits until all entries pass, so `index` in a fault message still matches the
      // position in the file.
      std::sort(list.begin(), list.end(), [](const MuralEntry& a, const MuralEntry& b) { return a.number < b.number; });
      if (!list.empty()) {
        config.murals = std::move(list);
        muralsRead = true;
      }
    } catch (const EntryFault& e) {
      engine::Log::PlatformError(fmt::format("{}: entry {}: {}; the built-in murals are used",
                                             (root / "murals.json").string(), index, e.what));
    } catch (const std::exception& e) {
      engine::Log::PlatformError((root / "murals.json").string() + ": " + e.what() + "; the built-in murals are used");
    }
  }
  // Reached with the flag unset when the file is absent, empty or faulty, the cases in which
  // config.murals was left alone.
  if (!muralsRead) RegisterDemoMurals();  // the default gallery lists the built-in murals
  return true;
}

// Assigns only the catalogue; the config's pen and mural lists stay as they were.
void UseDemoContent(GameConfig& config) {
  config.catalogue = RegisterDemoCatalogue();
  RegisterDemoMurals();
}

}  // namespace scenes
