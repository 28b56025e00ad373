#pragma once
// A character or mural template as read from a content file (JSON, extension .prefab; the format
// is documented in docs/content-format.md). Plain data, validated by the reader: the game turns
// it into scene objects.

#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector.h"

namespace assets {

struct OutlineAsset {
  std::string name;
  std::vector<engine::Vector3> points;  // world space, at least two
  bool closed = false;
  std::optional<engine::Vector2> cameraPoint;
  float zoom = 0.0f;  // orthographic size subtracted while traced; 0: none
  float strokeWidth = 0.08f;
  engine::Color strokeColor = engine::Color::Black();
};

struct RegionAsset {
  std::string name;
  std::vector<engine::Vector3> vertices;  // local to the character, z = 0
  std::vector<engine::Vector2> uvs;       // one per vertex
  std::vector<int> triangles;             // three indices per triangle
  std::vector<engine::Color> colors;      // the palette offered for the region
  float threshold = 0.0f;                 // coverage to pass; 0: the game's default
  engine::Vector3 midpoint{};             // a point inside the region
  engine::Color baseColor = engine::Color::White();
};

// A filled shape of the drawing that is part of the line art: drawn over the regions as it is,
// never traced or painted.
struct LineArtAsset {
  std::string name;
  std::vector<engine::Vector3> vertices;  // local to the character, z = 0
  std::vector<int> triangles;             // three indices per triangle
  engine::Color color = engine::Color::Black();
};

struct PictureAsset {
  std::string image;   // file name of the preview picture next to the template
  float width = 0.0f;  // world size
  float height = 0.0f;
};

struct CharacterAsset {
  std::string name;
  std::string sourceFile;  // where it was read from
  PictureAsset picture;
  std::vector<OutlineAsset> outlines;
  std::vector<RegionAsset> regions;
  std::vector<LineArtAsset> lineArt;   // static filled shapes drawn over the regions
  engine::Vector3 visibilityMarker{};  // where the camera's start-zoom marker sits
  float visibilityMarkerSize = 0.2f;
  bool isMural = false;
  std::vector<int> autoFill;  // indices of regions tinted when the outlines are done
};

// Reads and validates a template file. On failure returns nullopt and sets `error` to a line
// naming the file and the fault.
std::optional<CharacterAsset> ReadCharacterAsset(const std::string& path, std::string* error);
// The same from JSON text; `sourceName` names it in errors.
std::optional<CharacterAsset> ParseCharacterAsset(const std::string& text, const std::string& sourceName,
                                                  std::string* error);
// The structural checks of the reader, for a template built in code: true if the asset is sound,
// else false with `error` set to a line naming `sourceName` and the fault.
bool ValidateCharacterAsset(const CharacterAsset& asset, const std::string& sourceName, std::string* error);
// The JSON text of an asset (the importer writes templates with it).
std::string WriteCharacterAsset(const CharacterAsset& asset);

}  // namespace assets
