#pragma once
// Turning an SVG colouring page into a character or mural template: outlines from the strokes of
// the "line" group, regions from the filled shapes of the "color" group (and other groups), line
// art from the fills of "line" and the strokes of every other group, all scaled into a square box of world units
// centred on the origin with y up.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "assets/CharacterAsset.h"
#include "importer/ImportReport.h"

namespace importer {

// Below this width (of the widest square that fits inside, in world units) the pen cannot paint a
// region to its threshold, so the importer draws it in its own colour instead. Measured with the
// game's own pen and bot (tools/measure-paintable-width; docs/content-format.md has the table).
constexpr double kPaintableWidth = 0.12;

// The preview's default size: the picture is shown at most 384 pixels wide on the game's
// 1080 × 1920 layout (the completion screen), so 512 keeps it sharp up to a 1440-wide screen.
constexpr int kPreviewSize = 512;

struct ImportOptions {
  float worldSize = 4.0f;  // side of the box the drawing is scaled to fit
  bool mural = false;      // single-colour regions, no outlines traced
  bool renderPicture = true;
  int pictureSize = kPreviewSize;  // pixels on the picture's longer side
  int jobs = 0;                    // folder imports: pages imported at once; 0 is one per core
  // Folder imports: make the output folder one the game plays (`tracepaint --content DIR`): the
  // templates under Characters/ (Murals/ for murals), catalogue.json listing the characters in
  // import order, and the shipped pens (pens.json and its pictures, copied from `pensDir`).
  bool readyFolder = false;
  std::string pensDir;
  // Regions narrower than this are drawn as line art; only measuring the limit sets another.
  double paintableWidth = kPaintableWidth;
};

struct ImportResult {
  std::optional<assets::CharacterAsset> asset;  // set on success
  std::string error;                            // on failure: "<file>: <element>: <fault>"
  std::vector<std::string> warnings;            // skipped elements, regions too small to paint
  int thinRegionsFilled = 0;                    // regions too thin to paint, drawn as line art
  int shapesDropped = 0;                        // filled shapes enclosing no area, left out
};

// Imports SVG text; `sourceName` names it in messages and `name` becomes the template's name.
// Writes nothing (the picture is named `<name>.png` but not rendered).
ImportResult ImportSvgText(const std::string& text, const std::string& sourceName, const std::string& name,
                           const ImportOptions& options);

// Imports one SVG file into `outDir` as `<stem>.prefab` and `<stem>.png`; on failure nothing is
// written.
ImportResult ImportSvgFile(const std::string& path, const std::string& outDir, const ImportOptions& options);

struct ImportSummary {
  int imported = 0;
  int failed = 0;
  std::vector<PageOutcome> pages;  // each input page, in import order
};

// Imports every input (SVG files, and the *.svg directly in each folder, in name order) into
// `outDir`. Progress ("[3/41] page.svg"), warnings and errors go to `err`, one line each; the
// summary line "imported N, failed M" goes to `out`, followed by how many regions were too thin
// to paint and are drawn in their own colour, when there are any. A failed file does not stop the others; two
// inputs with the same name (which would share one template) are refused after the first.
ImportSummary ImportPaths(const std::vector<std::string>& inputs, const std::string& outDir,
                          const ImportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace importer
