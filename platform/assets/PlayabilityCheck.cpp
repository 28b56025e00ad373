#include "assets/PlayabilityCheck.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/Printable.h"

namespace assets {

namespace {

std::string Label(const char* kind, std::size_t index, const std::string& name) {
  return name.empty() ? fmt::format("{} {}", kind, index)
                      : fmt::format("{} {} ('{}')", kind, index, engine::Printable(name));
}

double Cross(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& p) {
  const double ax = a.x, ay = a.y, bx = b.x, by = b.y, px = p.x, py = p.y;
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

double Area(const RegionAsset& r) {
  double sum = 0.0;
  for (std::size_t t = 0; t + 2 < r.triangles.size(); t += 3) {
    sum +=
        std::fabs(Cross(r.vertices[r.triangles[t]], r.vertices[r.triangles[t + 1]], r.vertices[r.triangles[t + 2]])) /
        2.0;
  }
  return sum;
}

// True if p lies in (or on the edge of) a triangle of the region.
bool Contains(const RegionAsset& r, const engine::Vector3& p) {
  for (std::size_t t = 0; t + 2 < r.triangles.size(); t += 3) {
    const engine::Vector3& a = r.vertices[r.triangles[t]];
    const engine::Vector3& b = r.vertices[r.triangles[t + 1]];
    const engine::Vector3& c = r.vertices[r.triangles[t + 2]];
    const double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    const bool hasNeg = d1 < 0 || d2 < 0 || d3<0, hasPos = d1> 0 || d2 > 0 || d3 > 0;
    if (!(hasNeg && hasPos)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> CheckPlayable(const CharacterAsset& asset, const std::string& sourceName) {
  std::vector<std::string> faults;
  const auto fault = [&](const std::string& what) { faults.push_back(fmt::format("{}: {}", sourceName, what)); };
  for (std::size_t i = 0; i < asset.regions.size(); ++i) {
    const RegionAsset& r = asset.regions[i];
    const std::string owner = Label("region", i, r.name);
    // The pen could never cover a region without area, so its level would never end.
    if (!(Area(r) > 0.0)) {
      fault(fmt::format("{} has no area", owner));
    } else if (!Contains(r, r.midpoint)) {
      fault(fmt::format("{} midpoint ({}, {}) is outside the region", owner, r.midpoint.x, r.midpoint.y));
    }
    if (r.colors.size() > 1 && r.colors.size() < kPaletteButtons) {
      fault(fmt::format("{} offers {} colours; a choice needs at least {} (one per palette button)", owner,
                        r.colors.size(), kPaletteButtons));
    }
    // Coverage has to exceed the threshold, which it cannot do at 1 or above.
    if (!(r.threshold >= 0.0f && r.threshold < 1.0f))
      fault(fmt::format("{} threshold {} can never be reached", owner, r.threshold));
  }
  // A character's level starts by tracing; with nothing to trace it would never reach painting.
  if (!asset.isMural && asset.outlines.empty()) {
    fault("has no outlines to trace (a character needs them; a page without line work can be a mural)");
  }
  // The start zoom closes in until the marker leaves the view; inside the picture it would close
  // in past the picture itself.
  const float halfWidth = asset.picture.width / 2.0f, halfHeight = asset.picture.height / 2.0f;
  if (std::fabs(asset.visibilityMarker.x) < halfWidth && std::fabs(asset.visibilityMarker.y) < halfHeight) {
    fault(fmt::format("visibilityMarker ({}, {}) is inside the picture ({} x {}); it must lie on or beyond its edge",
                      asset.visibilityMarker.x, asset.visibilityMarker.y, asset.picture.width, asset.picture.height));
  }
  return faults;
}

}  // namespace assets
