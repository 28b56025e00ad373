#include "scenes/ShippedContent.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <fstream>
#include <nlohmann/json.hpp>

#include "assets/AssetLoader.h"
#include "engine/Log.h"
#include "state/CharacterData.h"
#include "scenes/DemoContent.h"
#include "scenes/DemoMurals.h"

namespace scenes {

namespace {

// Reads a JSON array file; nullopt (with the fault logged) when missing or malformed.
std::optional<nlohmann::json> ReadArray(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  try {
    nlohmann::json j = nlohmann::json::parse(in);
    if (!j.is_array()) {
      engine::Log::PlatformError(file.string() + ": expected a JSON array");
      return std::nullopt;
    }
    return j;
  } catch (const std::exception& e) {
    engine::Log::PlatformError(file.string() + ": " + e.what());
    return std::nullopt;
  }
}

std::string StripExtension(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

bool LoadShippedContent(const std::string& dir, GameConfig& config, std::string* error) {
  const std::filesystem::path root(dir);
  std::string catalogueError;
  auto catalogue = ReadCatalogue((root / "catalogue.json").string(), &catalogueError);
  if (!catalogueError.empty() || catalogue.empty()) {
    if (error) *error = catalogueError.empty() ? (root / "catalogue.json").string() + ": no characters" : catalogueError;
    return false;
  }
  config.catalogue = std::move(catalogue);
  assets::AssetLoader::SetContentDirectory(dir);

  if (auto pens = ReadArray(root / "pens.json")) {
    std::vector<PenEntry> list;
    try {
      for (const auto& p : *pens) {
        PenEntry e;
        e.id = p.at("id").get<int>();
        e.picture = StripExtension(p.at("picture").get<std::string>());
        e.silhouette = StripExtension(p.at("silhouette").get<std::string>());
        e.unlockableByAd = p.value("unlock", std::string("progress")) == "ads";
        list.push_back(e);
      }
      if (!list.empty()) config.pens = std::move(list);
    } catch (const std::exception& e) {
      engine::Log::PlatformError((root / "pens.json").string() + ": " + e.what() + "; the built-in pens are used");
    }
  }
  bool muralsRead = false;
  if (auto murals = ReadArray(root / "murals.json")) {
    std::vector<MuralEntry> list;
    try {
      for (const auto& m : *murals) {
        MuralEntry e;
        e.number = m.at("number").get<int>();
        e.name = m.at("name").get<std::string>();
        e.title = m.value("title", e.name);
        e.picture = StripExtension(m.value("picture", std::string()));
        e.finishedPicture = StripExtension(m.value("finishedPicture", m.value("picture", std::string())));
        e.opens = m.value("opens", std::string("level"));
        e.level = m.value("level", 0);
        list.push_back(e);
      }
      std::sort(list.begin(), list.end(), [](const MuralEntry& a, const MuralEntry& b) { return a.number < b.number; });
      if (!list.empty()) {
        config.murals = std::move(list);
        muralsRead = true;
      }
    } catch (const std::exception& e) {
      engine::Log::PlatformError((root / "murals.json").string() + ": " + e.what() + "; the built-in murals are used");
    }
  }
  if (!muralsRead) RegisterDemoMurals();  // the default gallery lists the built-in murals
  return true;
}

void UseDemoContent(GameConfig& config) {
  config.catalogue = RegisterDemoCatalogue();
  RegisterDemoMurals();
}

}  // namespace scenes
