/*
 * Builds three large pictures from computed polygons, a grid of tiles, a set of rings and a fan of
 * rays, and registers them with the asset loader. Each builder works out its corner points, with
 * RingSector for the round shapes, turns them into regions through PolygonRegion, and passes the
 * list to MakeMural for the name, size and marker. The names double as load addresses, so they
 * must match the gallery's entries.
 */
#include "scenes/DemoMurals.h"

#include <fmt/format.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "assets/AssetLoader.h"
#include "scenes/DemoContent.h"

namespace scenes {

namespace {

using engine::Color;
using engine::Vector2;

constexpr float kPi = 3.14159265f;

Color Hex(unsigned rgb) {
  return Color::FromRGBA8(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>((rgb >> 8) & 0xff),
                          static_cast<std::uint8_t>(rgb & 0xff));
}

// The colours the murals cycle through; neighbouring regions differ.
const std::vector<Color>& Swatches() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<Color> s{Hex(0xE8574B), Hex(0xF2A541), Hex(0x4B9BE8), Hex(0x5CBF6A), Hex(0x7C5CBF),
                                    Hex(0xF2D541), Hex(0x8B5A2B), Hex(0x3FC1C9), Hex(0xE85C9B)};
  return s;
}

// Wraps around the nine colours, so index 9 is the first again.
Color Swatch(std::size_t i) { return Swatches()[i % Swatches().size()]; }

// The angle is in radians, counter-clockwise from the right.
Vector2 Polar(float radius, float angle) { return {radius * std::cos(angle), radius * std::sin(angle)}; }

// The part of a ring between two angles: the outer arc forwards, the inner arc back.
std::vector<Vector2> RingSector(float inner, float outer, float from, float to, int steps) {
  std::vector<Vector2> pts;
  // Both ends are included, so steps + 1 points come out; steps must be above zero because it is
  // the divisor.
  for (int s = 0; s <= steps; ++s)
    pts.push_back(Polar(outer, from + (to - from) * static_cast<float>(s) / static_cast<float>(steps)));
  // At radius zero the whole inner arc would fall on one point, and the repeats would be corners
  // without area that Triangulate cannot cut. The centre goes in once instead.
  if (inner <= 0.0f) {
    pts.push_back({0.0f, 0.0f});
    return pts;
  }
  // Going back the other way keeps the border from crossing itself: with 8 steps, 9 outer and 9
  // inner points form one 18-point loop.
  for (int s = steps; s >= 0; --s)
    pts.push_back(Polar(inner, from + (to - from) * static_cast<float>(s) / static_cast<float>(steps)));
  return pts;
}

// Sets no outlines, unlike the demo characters. Width and height use the same units as the region
// points, which the builders centre on the origin.
assets::CharacterAsset MakeMural(const std::string& name, std::vector<assets::RegionAsset> regions, float width,
                                 float height) {
  assets::CharacterAsset a;
  a.name = name;
  a.sourceFile = "demo:" + name;
  a.picture = {name + ".png", width, height};
  a.regions = std::move(regions);
  a.isMural = true;
  // The start framing zooms in until this leaves the view: just above the picture.
  a.visibilityMarker = {0.0f, height * 0.5f + 0.3f, 0.0f};
  return a;
}

// Four columns by five rows of tiles.
assets::CharacterAsset Patchwork() {
  std::vector<assets::RegionAsset> regions;
  constexpr int kCols = 4, kRows = 5;
  constexpr float kTile = 1.2f;
  // Half the total size to the left and down centres the grid: 4.8 by 6 units, starting at (-2.4,
  // -3).
  const float x0 = -kTile * kCols * 0.5f, y0 = -kTile * kRows * 0.5f;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const float x = x0 + kTile * static_cast<float>(col), y = y0 + kTile * static_cast<float>(row);
      // Counts along each row from the bottom, giving the names Tile 0 to Tile 19.
      const std::size_t i =
          static_cast<std::size_t>(row) * static_cast<std::size_t>(kCols) + static_cast<std::size_t>(col);
      regions.push_back(PolygonRegion(fmt::format("Tile {}", i),
                                      {{x, y}, {x + kTile, y}, {x + kTile, y + kTile}, {x, y + kTile}},
                                      {Swatch(i * 2 + static_cast<std::size_t>(row))}));
    }
  }
  return MakeMural("Patchwork", std::move(regions), kTile * kCols, kTile * kRows);
}

// Five rings of four quarters each, the innermost ring a disc cut in four wedges.
assets::CharacterAsset Target() {
  std::vector<assets::RegionAsset> regions;
  constexpr int kRings = 5, kQuarters = 4;
  constexpr float kWidth = 0.6f;
  for (int ring = 0; ring < kRings; ++ring) {
    for (int q = 0; q < kQuarters; ++q) {
      const float from = kPi * 0.5f * static_cast<float>(q), to = from + kPi * 0.5f;
      // Odd quarters shift the colour by 4 and each ring by 1, so regions that share an edge
      // differ: ring 0 alternates between swatches 0 and 4, ring 4 between 4 and 8.
      regions.push_back(PolygonRegion(
          fmt::format("Ring {} quarter {}", ring, q),
          RingSector(kWidth * static_cast<float>(ring), kWidth * static_cast<float>(ring + 1), from, to, 8),
          {Swatch(static_cast<std::size_t>(ring) + static_cast<std::size_t>(q % 2) * 4)}));
    }
  }
  // The outermost radius is 3, so the picture is 6 units square.
  const float size = 2.0f * kWidth * kRings;
  return MakeMural("Target", std::move(regions), size, size);
}

// A disc cut into twenty-four rays.
assets::CharacterAsset Sunburst() {
  std::vector<assets::RegionAsset> regions;
  constexpr int kRays = 24;
  constexpr float kRadius = 3.0f;
  for (int r = 0; r < kRays; ++r) {
    // Each ray spans 15 degrees and ends at the angle where the next begins.
    const float from = 2.0f * kPi * static_cast<float>(r) / kRays, to = 2.0f * kPi * static_cast<float>(r + 1) / kRays;
    // Even rays take swatch 1 and odd ones 5, 6 or 7, so neighbours differ, also where ray 23
    // meets ray 0.
    regions.push_back(
        PolygonRegion(fmt::format("Ray {}", r), RingSector(0.0f, kRadius, from, to, 3),
                      {Swatch(static_cast<std::size_t>(r) % 2 == 0 ? 1 : 5 + static_cast<std::size_t>(r) % 3)}));
  }
  return MakeMural("Sunburst", std::move(regions), 2.0f * kRadius, 2.0f * kRadius);
}

}  // namespace

std::vector<assets::CharacterAsset> DemoMurals() { return {Patchwork(), Target(), Sunburst()}; }

// Builds the murals afresh on each call; "Patchwork" is stored as "Murals/Patchwork.prefab".
void RegisterDemoMurals() {
  for (const auto& mural : DemoMurals())
    assets::AssetLoader::RegisterInMemory("Murals/" + mural.name + ".prefab", mural);
}

}  // namespace scenes
