#include "importer/TemplateCheck.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "importer/Tessellator.h"

namespace importer {

namespace {

namespace fs = std::filesystem;

std::string Label(const char* kind, std::size_t index, const std::string& name) {
  return name.empty() ? fmt::format("{} {}", kind, index) : fmt::format("{} {} ('{}')", kind, index, name);
}

bool IsValidColor(const engine::Color& c) {
  for (float v : {c.r, c.g, c.b, c.a}) {
    if (!(v >= 0.0f && v <= 1.0f)) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> CheckTemplate(const assets::CharacterAsset& asset, const std::string& sourceName) {
  std::vector<std::string> faults;
  const auto fault = [&](const std::string& what) { faults.push_back(fmt::format("{}: {}", sourceName, what)); };
  std::string error;
  if (!assets::ValidateCharacterAsset(asset, sourceName, &error)) {
    // The checks below index vertices; a structurally broken template stops here.
    faults.push_back(error);
    return faults;
  }
  for (std::size_t i = 0; i < asset.regions.size(); ++i) {
    const assets::RegionAsset& r = asset.regions[i];
    const std::string owner = Label("region", i, r.name);
    TriangleMesh mesh;
    for (const engine::Vector3& v : r.vertices) mesh.vertices.push_back({v.x, v.y});
    mesh.triangles = r.triangles;
    if (!(mesh.Area() > 0.0)) fault(fmt::format("{} has no area", owner));
    else if (!mesh.Contains({r.midpoint.x, r.midpoint.y})) {
      fault(fmt::format("{} midpoint ({}, {}) is outside the region", owner, r.midpoint.x, r.midpoint.y));
    }
    for (std::size_t c = 0; c < r.colors.size(); ++c) {
      if (!IsValidColor(r.colors[c])) fault(fmt::format("{} colour {} is not a valid colour", owner, c));
    }
    if (r.colors.size() > 1 && r.colors.size() < kPaletteButtons) {
      fault(fmt::format("{} offers {} colours; a choice needs at least {} (one per palette button)", owner, r.colors.size(),
                        kPaletteButtons));
    }
    // Coverage has to exceed the threshold, which it cannot do at 1 or above.
    if (!(r.threshold >= 0.0f && r.threshold < 1.0f)) fault(fmt::format("{} threshold {} can never be reached", owner, r.threshold));
  }
  for (std::size_t i = 0; i < asset.outlines.size(); ++i) {
    if (asset.outlines[i].points.size() < 2) fault(fmt::format("{} has fewer than two points", Label("outline", i, asset.outlines[i].name)));
  }
  return faults;
}

int CheckTemplateFiles(const std::vector<std::string>& inputs, std::ostream& log) {
  std::vector<std::string> files;
  int failed = 0;
  for (const std::string& input : inputs) {
    std::error_code ec;
    if (fs::is_directory(input, ec)) {
      std::vector<std::string> found;
      for (const fs::directory_entry& entry : fs::directory_iterator(input, ec)) {
        if (entry.path().extension() == ".prefab") found.push_back(entry.path().string());
      }
      if (ec) {
        log << fmt::format("error: {}: the folder cannot be read ({})\n", input, ec.message());
        ++failed;
      }
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else {
      files.push_back(input);
    }
  }
  for (const std::string& file : files) {
    std::string error;
    const auto asset = assets::ReadCharacterAsset(file, &error);
    std::vector<std::string> faults = asset ? CheckTemplate(*asset, file) : std::vector<std::string>{error};
    for (const std::string& f : faults) log << "error: " << f << "\n";
    if (!faults.empty()) ++failed;
  }
  log << fmt::format("checked {}, failed {}\n", files.size(), failed);
  return failed;
}

}  // namespace importer
