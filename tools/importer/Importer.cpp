#include "importer/Importer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "assets/PlayabilityCheck.h"
#include "engine/Printable.h"
#include "importer/AtomicFile.h"
#include "importer/Palette.h"
#include "importer/ParallelImport.h"
#include "importer/PictureRenderer.h"
#include "importer/ShapeComplexity.h"
#include "importer/StrokeMesh.h"
#include "importer/SvgColor.h"
#include "importer/SvgDrawing.h"
#include "importer/SvgNumbers.h"
#include "importer/TemplateCheck.h"
#include "importer/Tessellator.h"

namespace importer {

namespace {

namespace fs = std::filesystem;

// How far a flattened curve may stray from the true one, in world units: well under a pixel of
// the gameplay view.
constexpr double kFlatnessWorld = 0.002;
// Below these a region is fiddly to cover with the pen (its largest brush is about 0.24 across).
constexpr double kComfortableWidth = 0.2;
constexpr double kComfortableArea = 0.04;
// Less than this (in world units squared) is no region at all.
constexpr double kEmptyArea = 1e-9;

struct Fault {
  std::string what;
};

[[noreturn]] void Fail(std::string what) { throw Fault{std::move(what)}; }

struct Bounds {
  double minX = std::numeric_limits<double>::max(), minY = std::numeric_limits<double>::max();
  double maxX = std::numeric_limits<double>::lowest(), maxY = std::numeric_limits<double>::lowest();

  void Add(Point p) {
    minX = std::min(minX, p.x), minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  }
  bool IsEmpty() const { return minX > maxX; }
};

// Each transform is finite on its own, but nested ones can multiply past any sensible size.
const std::vector<Polyline>& CheckRange(const std::vector<Polyline>& lines, const SvgShape& shape) {
  for (const Polyline& line : lines) {
    for (const Point& p : line.points) {
      if (!(std::fabs(p.x) <= kSvgNumberLimit && std::fabs(p.y) <= kSvgNumberLimit)) {
        Fail(fmt::format("{}: the shape lies out of range after its transforms (limit ±1e6 world units)", shape.label));
      }
    }
  }
  return lines;
}

engine::Vector3 ToVector(Point p) { return {static_cast<float>(p.x), static_cast<float>(p.y), 0.0f}; }

std::vector<engine::Color> ParseColorList(const SvgShape& shape) {
  std::vector<engine::Color> colors;
  // Entries are separated by spaces or commas, except inside rgb(...), which has its own.
  std::string item;
  int depth = 0;
  const auto flush = [&] {
    if (item.empty()) return;
    const auto c = ParseSvgColor(item);
    if (!c) Fail(fmt::format("{}: data-colors entry \"{}\" is not a colour", shape.label, engine::Printable(item)));
    colors.push_back(*c);
    item.clear();
  };
  for (char ch : shape.dataColors) {
    if (ch == '(') ++depth;
    if (ch == ')') --depth;
    if (depth <= 0 && (ch == ',' || std::isspace(static_cast<unsigned char>(ch))))
      flush();
    else
      item += ch;
  }
  flush();
  return colors;
}

double ParseNumberAttribute(const SvgShape& shape, const char* name, const std::string& text) {
  NumberScanner scan(text);
  scan.SkipSpaces();
  const auto v = scan.Number();
  scan.SkipSpaces();
  if (!v || !scan.AtEnd())
    Fail(fmt::format("{}: {} \"{}\" is not a number", shape.label, name, engine::Printable(text)));
  return *v;
}

class Builder {
 public:
  Builder(const SvgDrawing& drawing, const ImportOptions& options) : drawing_(drawing), options_(options) {}

  // Regions of the last Build too thin to paint, drawn as line art in their own colour.
  int ThinRegionsFilled() const { return thinRegionsFilled_; }
  // Filled shapes of the last Build that enclose no area (a stray "M x,y L x,y z"), left out.
  int ShapesDropped() const { return shapesDropped_; }

  assets::CharacterAsset Build(const std::string& name, std::vector<std::string>& warnings) {
    if (!(options_.worldSize > 0.0f) || !std::isfinite(options_.worldSize)) Fail("the world size must be positive");
    Frame();
    assets::CharacterAsset asset;
    asset.name = name;
    asset.isMural = options_.mural;
    asset.picture.image = name + ".png";
    asset.picture.width = static_cast<float>(pageWidth_ * scale_);
    asset.picture.height = static_cast<float>(pageHeight_ * scale_);
    // The camera's start zoom closes in until this marker leaves the view; beside the picture, it
    // stops with the whole picture across the portrait screen.
    asset.visibilityMarker = {asset.picture.width * 0.5f + 0.3f, 0.0f, 0.0f};
    for (const SvgShape& shape : drawing_.shapes) {
      const Affine toWorld = world_ * shape.transform;
      const bool filled = shape.fill.has_value() && shape.canFill;
      if (shape.layer == Layer::Line) {
        // A mural has no outline phase: its strokes are drawn as they are, like its fills.
        if (shape.stroke && !options_.mural) AddOutlines(shape, toWorld, asset, warnings);
        if (shape.stroke && options_.mural) AddStrokeArt(shape, toWorld, asset);
        if (filled) AddLineArt(shape, toWorld, asset);
      } else {
        if (filled) AddRegion(shape, toWorld, asset, warnings);
        // Strokes outside the line group (needles, weave, the symbols of a sign) are not traced
        // but stay in the picture: drawn as line art over the regions, as murals draw theirs.
        if (shape.stroke) AddStrokeArt(shape, toWorld, asset);
      }
    }
    if (asset.regions.empty() && shapesDropped_ > 0 && thinRegionsFilled_ == 0) {
      Fail(fmt::format("no regions: every filled shape encloses no area ({} left out)", shapesDropped_));
    }
    if (asset.regions.empty() && thinRegionsFilled_ > 0) {
      Fail(fmt::format("no regions to paint: every filled shape is too thin to paint (narrower than {} world units)",
                       options_.paintableWidth));
    }
    if (asset.regions.empty()) {
      Fail("no regions: the drawing has no filled shapes outside the \"line\" and \"grid\" groups");
    }
    return asset;
  }

 private:
  // The page box (the viewBox, else the drawing's own bounds) and the transform from page
  // coordinates to world units: scaled to fit the box, centred on the origin, y up.
  void Frame() {
    double x = 0, y = 0;
    if (drawing_.viewBox) {
      x = (*drawing_.viewBox)[0], y = (*drawing_.viewBox)[1];
      pageWidth_ = (*drawing_.viewBox)[2], pageHeight_ = (*drawing_.viewBox)[3];
    } else {
      Bounds b;
      for (const SvgShape& shape : drawing_.shapes) {
        const std::vector<Polyline> lines = Flatten(shape.contours, shape.transform, 0.1);
        for (const Polyline& line : CheckRange(lines, shape)) {
          for (const Point& p : line.points) b.Add(p);
        }
      }
      if (b.IsEmpty() || b.maxX - b.minX <= 0 || b.maxY - b.minY <= 0) Fail("the drawing has no viewBox and no extent");
      x = b.minX, y = b.minY, pageWidth_ = b.maxX - b.minX, pageHeight_ = b.maxY - b.minY;
    }
    scale_ = static_cast<double>(options_.worldSize) / std::max(pageWidth_, pageHeight_);
    const double cx = x + pageWidth_ / 2.0, cy = y + pageHeight_ / 2.0;
    world_ = {scale_, 0, 0, -scale_, -cx * scale_, cy * scale_};
  }

  static std::vector<Polyline> Closed(std::vector<Polyline> lines) {
    std::erase_if(lines, [](const Polyline& l) { return l.points.size() < 3; });
    for (Polyline& l : lines) l.closed = true;
    return lines;
  }

  // The flattened outline of a shape, within the work the importer takes on for one shape and
  // for the page (a shape past them would take minutes to tessellate).
  std::vector<Polyline> FlattenWithinBounds(const SvgShape& shape, const Affine& toWorld, bool fill) {
    std::vector<Polyline> lines = CheckRange(Flatten(shape.contours, toWorld, kFlatnessWorld), shape);
    std::size_t points = 0;
    for (const Polyline& line : lines) points += line.points.size();
    if (points > kMaxShapePoints) {
      Fail(fmt::format(
          "{}: the shape has {} points once its curves are flattened; the importer takes at most {} (simplify it)",
          shape.label, points, kMaxShapePoints));
    }
    pagePoints_ += points;
    if (pagePoints_ > kMaxPagePoints) {
      Fail(fmt::format("{}: the page has more than {} points once its curves are flattened (simplify it)", shape.label,
                       kMaxPagePoints));
    }
    if (!fill) return lines;
    lines = Closed(std::move(lines));
    if (CountCrossings(lines, kMaxCrossings) > kMaxCrossings) {
      Fail(fmt::format(
          "{}: the filled outline crosses itself more than {} times, more than the importer takes (simplify it)",
          shape.label, kMaxCrossings));
    }
    return lines;
  }

  TriangleMesh TessellateWithinBounds(const SvgShape& shape, const Affine& toWorld) {
    TriangleMesh mesh = Tessellate(FlattenWithinBounds(shape, toWorld, true), shape.fillRule);
    if (mesh.triangles.size() / 3 > kMaxTriangles) {
      Fail(fmt::format("{}: the shape makes {} triangles; the importer takes at most {} (simplify it)", shape.label,
                       mesh.triangles.size() / 3, kMaxTriangles));
    }
    return mesh;
  }

  void AddRegion(const SvgShape& shape, const Affine& toWorld, assets::CharacterAsset& asset,
                 std::vector<std::string>& warnings) {
    const TriangleMesh mesh = TessellateWithinBounds(shape, toWorld);
    const double area = mesh.Area();
    if (mesh.triangles.empty() || !(area > kEmptyArea)) {
      // A stray zero-area shape is a slip of the drawing tool, not a reason to lose the page.
      warnings.push_back(fmt::format("{}: the shape encloses no area and is left out", shape.label));
      ++shapesDropped_;
      return;
    }

    assets::RegionAsset region;
    region.name = shape.id;
    Bounds b;
    for (const Point& p : mesh.vertices) b.Add(p);
    const double w = std::max(b.maxX - b.minX, 1e-9), h = std::max(b.maxY - b.minY, 1e-9);
    for (const Point& p : mesh.vertices) {
      region.vertices.push_back(ToVector(p));
      region.uvs.push_back({static_cast<float>((p.x - b.minX) / w), static_cast<float>((p.y - b.minY) / h)});
    }
    region.triangles = mesh.triangles;
    double clearance = 0.0;
    region.midpoint = ToVector(mesh.InteriorPoint(&clearance));

    const engine::Color own = *shape.fill;
    if (options_.mural) {
      region.colors = {own};
    } else if (!shape.dataColors.empty()) {
      region.colors = ParseColorList(shape);
      if (region.colors.size() > 1 && region.colors.size() < kPaletteButtons) {
        Fail(fmt::format("{}: data-colors lists {} colours; a region offering a choice needs at least {}", shape.label,
                         region.colors.size(), kPaletteButtons));
      }
      if (region.colors.empty()) Fail(fmt::format("{}: data-colors lists no colour", shape.label));
    } else {
      region.colors = DefaultPalette(own);
    }
    if (!shape.dataMaxRatio.empty()) {
      const double ratio = ParseNumberAttribute(shape, "data-max-ratio", shape.dataMaxRatio);
      // Coverage must pass the threshold strictly, so 1 could never be reached.
      if (!(ratio >= 0.0 && ratio < 1.0)) {
        Fail(fmt::format("{}: data-max-ratio {} is outside [0, 1) (coverage has to exceed it)", shape.label,
                         engine::Printable(shape.dataMaxRatio)));
      }
      region.threshold = static_cast<float>(ratio);
    }
    if (clearance < options_.paintableWidth) {
      // The pen cannot cover it (and its level could never be finished), so it is drawn in its
      // own colour as part of the line art instead of being painted.
      assets::LineArtAsset art;
      art.name = shape.id;
      art.vertices = region.vertices;
      art.triangles = region.triangles;
      art.color = own;
      asset.lineArt.push_back(std::move(art));
      ++thinRegionsFilled_;
      warnings.push_back(fmt::format(
          "{} is too thin to paint (width {:.3f} world units, less than {}): drawn in its own colour instead",
          shape.label, clearance, options_.paintableWidth));
      return;
    }
    const std::string label = region.name.empty() ? fmt::format("region {}", asset.regions.size())
                                                  : fmt::format("region {} ('{}')", asset.regions.size(), region.name);
    if (clearance < kComfortableWidth || area < kComfortableArea) {
      warnings.push_back(
          fmt::format("{} from {} is too small to paint comfortably (area {:.3f}, width {:.3f} world units)", label,
                      shape.label, area, clearance));
    }
    asset.regions.push_back(std::move(region));
  }

  // A stroke of a mural's line group, kept as static line art in the stroke's colour and width.
  void AddStrokeArt(const SvgShape& shape, const Affine& toWorld, assets::CharacterAsset& asset) {
    const TriangleMesh mesh =
        StrokeTriangles(FlattenWithinBounds(shape, toWorld, false), shape.strokeWidth * toWorld.MeanScale());
    if (mesh.triangles.empty()) return;
    if (mesh.triangles.size() / 3 > kMaxTriangles) {
      Fail(fmt::format("{}: the stroke makes {} triangles; the importer takes at most {} (simplify it)", shape.label,
                       mesh.triangles.size() / 3, kMaxTriangles));
    }
    assets::LineArtAsset art;
    art.name = shape.id;
    for (const Point& p : mesh.vertices) art.vertices.push_back(ToVector(p));
    art.triangles = mesh.triangles;
    art.color = *shape.stroke;
    asset.lineArt.push_back(std::move(art));
  }

  void AddLineArt(const SvgShape& shape, const Affine& toWorld, assets::CharacterAsset& asset) {
    const TriangleMesh mesh = TessellateWithinBounds(shape, toWorld);
    // A stroke that SVG also fills (the default fill is black) often encloses nothing; it draws
    // nothing and is not kept.
    if (mesh.triangles.empty() || !(mesh.Area() > kEmptyArea)) return;
    assets::LineArtAsset art;
    art.name = shape.id;
    for (const Point& p : mesh.vertices) art.vertices.push_back(ToVector(p));
    art.triangles = mesh.triangles;
    art.color = *shape.fill;
    asset.lineArt.push_back(std::move(art));
  }

  void AddOutlines(const SvgShape& shape, const Affine& toWorld, assets::CharacterAsset& asset,
                   std::vector<std::string>& warnings) {
    std::optional<engine::Vector2> camera;
    if (!shape.dataCamera.empty()) {
      NumberScanner scan(shape.dataCamera);
      scan.SkipSpaces();
      const auto x = scan.Number();
      scan.SkipSeparators();
      const auto y = x ? scan.Number() : std::nullopt;
      scan.SkipSpaces();
      if (!x || !y || !scan.AtEnd())
        Fail(fmt::format("{}: data-camera \"{}\" is not a point \"x y\"", shape.label,
                         engine::Printable(shape.dataCamera)));
      // Written in the drawing's coordinates like the path itself.
      const Point p = toWorld.Apply({*x, *y});
      camera = engine::Vector2{static_cast<float>(p.x), static_cast<float>(p.y)};
    }
    float zoom = 0.0f;
    if (!shape.dataZoom.empty()) {
      const double z = ParseNumberAttribute(shape, "data-zoom", shape.dataZoom);
      if (z < 0.0) Fail(fmt::format("{}: data-zoom {} is negative", shape.label, engine::Printable(shape.dataZoom)));
      zoom = static_cast<float>(z);
    }
    const std::vector<Polyline> lines = FlattenWithinBounds(shape, toWorld, false);
    int made = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].points.size() < 2) {
        warnings.push_back(fmt::format("{}: subpath {} is a single point and is not traced", shape.label, i + 1));
        continue;
      }
      assets::OutlineAsset outline;
      outline.name = made == 0 || shape.id.empty() ? shape.id : fmt::format("{}-{}", shape.id, made + 1);
      for (const Point& p : lines[i].points) outline.points.push_back(ToVector(p));
      // A closed subpath of two points is a line there and back; it is traced as the line.
      outline.closed = lines[i].closed && lines[i].points.size() > 2;
      outline.cameraPoint = camera;
      outline.zoom = zoom;
      outline.strokeWidth = static_cast<float>(shape.strokeWidth * toWorld.MeanScale());
      outline.strokeColor = *shape.stroke;
      asset.outlines.push_back(std::move(outline));
      ++made;
    }
  }

  const SvgDrawing& drawing_;
  const ImportOptions& options_;
  double pageWidth_ = 0, pageHeight_ = 0, scale_ = 1;
  std::size_t pagePoints_ = 0;
  int thinRegionsFilled_ = 0;
  int shapesDropped_ = 0;
  Affine world_;
};

bool ReadFile(const std::string& path, std::string& text, std::string& error) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return error = "no such file", false;
  if (!fs::is_regular_file(status)) return error = "not a regular file", false;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return error = "cannot be opened", false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return error = "cannot be read", false;
  return true;
}

}  // namespace

ImportResult ImportSvgText(const std::string& text, const std::string& sourceName, const std::string& name,
                           const ImportOptions& options) {
  ImportResult result;
  std::string error;
  const auto drawing = ReadSvgDrawing(text, &error);
  if (!drawing) {
    result.error = fmt::format("{}: {}", sourceName, error);
    return result;
  }
  for (const std::string& w : drawing->warnings) result.warnings.push_back(fmt::format("{}: {}", sourceName, w));
  try {
    std::vector<std::string> warnings;
    Builder builder(*drawing, options);
    assets::CharacterAsset asset = builder.Build(name, warnings);
    result.thinRegionsFilled = builder.ThinRegionsFilled();
    result.shapesDropped = builder.ShapesDropped();
    for (const std::string& w : warnings) result.warnings.push_back(fmt::format("{}: {}", sourceName, w));
    if (!assets::ValidateCharacterAsset(asset, sourceName, &error)) {
      result.error = error;
      return result;
    }
    // What the game would refuse to load is not written at all.
    if (const std::vector<std::string> faults = assets::CheckPlayable(asset, sourceName); !faults.empty()) {
      result.error = faults.front();
      if (asset.outlines.empty() && !asset.isMural)
        result.error += "; import it with --mural to paint it without tracing";
      return result;
    }
    asset.sourceFile = sourceName;
    result.asset = std::move(asset);
  } catch (const Fault& fault) {
    result.error = fmt::format("{}: {}", sourceName, fault.what);
  }
  return result;
}

ImportResult ImportSvgFile(const std::string& path, const std::string& outDir, const ImportOptions& options) {
  ImportResult result;
  std::string text, error;
  if (!ReadFile(path, text, error)) {
    result.error = fmt::format("{}: {}", path, error);
    return result;
  }
  const std::string stem = fs::path(path).stem().string();
  result = ImportSvgText(text, path, stem, options);
  if (!result.asset) return result;

  const auto fail = [&](const std::string& what) {
    result.asset.reset();
    result.error = fmt::format("{}: {}", path, what);
    return result;
  };
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) return fail(fmt::format("the output folder {} cannot be made ({})", outDir, ec.message()));
  const fs::path prefab = fs::path(outDir) / (stem + ".prefab");
  const fs::path png = fs::path(outDir) / result.asset->picture.image;
  // Each file goes to a new temporary name and is renamed into place, so a build never sees half
  // a template and a link planted at either name is never followed.
  if (options.renderPicture) {
    std::string bytes;
    if (!RenderPicture(text, result.asset->picture.width, result.asset->picture.height, options.pictureSize, &bytes,
                       &error) ||
        !WriteFileAtomically(png, bytes, &error)) {
      return fail(error);
    }
  }
  if (!WriteFileAtomically(prefab, assets::WriteCharacterAsset(*result.asset), &error)) return fail(error);
  return result;
}

namespace {

// The catalogue's display name of an imported page: its file name, with _ and - read as spaces.
std::string DisplayName(const std::string& stem) {
  std::string name = stem;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '_' || c == '-'; }, ' ');
  return name;
}

// A name pens.json may use for a picture: one file beside it, nothing that leaves the folder.
bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
         std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Copies pens.json and the pictures it names from `from` into `to`; false with `error` set.
bool CopyShippedPens(const fs::path& from, const fs::path& to, std::string* error) {
  std::string text;
  if (!ReadFile((from / "pens.json").string(), text, *error)) {
    *error = fmt::format("{}: {}", (from / "pens.json").string(), *error);
    return false;
  }
  nlohmann::json pens;
  try {
    pens = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    *error = fmt::format("{}: not JSON ({})", (from / "pens.json").string(), engine::Printable(e.what(), 200));
    return false;
  }
  if (!pens.is_array()) {
    *error = fmt::format("{}: expected a JSON array", (from / "pens.json").string());
    return false;
  }
  for (const nlohmann::json& pen : pens) {
    for (const char* key : {"picture", "silhouette"}) {
      const auto it = pen.is_object() ? pen.find(key) : pen.end();
      if (it == pen.end() || !it->is_string() || !IsPlainFileName(it->get<std::string>())) {
        *error =
            fmt::format("{}: a pen's \"{}\" is not the name of a file beside it", (from / "pens.json").string(), key);
        return false;
      }
      std::string bytes;
      const fs::path picture = from / it->get<std::string>();
      if (!ReadFile(picture.string(), bytes, *error)) {
        *error = fmt::format("{}: {}", picture.string(), *error);
        return false;
      }
      if (!WriteFileAtomically(to / picture.filename(), bytes, error)) return false;
    }
  }
  return WriteFileAtomically(to / "pens.json", text, error);
}

}  // namespace

namespace {

// For each file, whether it is the first of the list with its name (the template it makes).
std::vector<bool> FirstOfEachName(const std::vector<std::string>& files) {
  std::set<std::string> seen;
  std::vector<bool> first;
  first.reserve(files.size());
  for (const std::string& file : files) first.push_back(seen.insert(fs::path(file).stem().string()).second);
  return first;
}

}  // namespace

ImportSummary ImportPaths(const std::vector<std::string>& inputs, const std::string& outDir,
                          const ImportOptions& options, std::ostream& out, std::ostream& err) {
  ImportSummary summary;
  std::vector<std::string> files;
  for (const std::string& input : inputs) {
    std::error_code ec;
    if (fs::is_directory(input, ec)) {
      std::vector<std::string> found;
      for (const fs::directory_entry& entry : fs::directory_iterator(input, ec)) {
        if (entry.path().extension() == ".svg") found.push_back(entry.path().string());
      }
      if (ec) {
        const std::string error = fmt::format("{}: the folder cannot be read ({})", input, ec.message());
        err << "error: " << error << "\n";
        ++summary.failed;
        summary.pages.push_back({input, false, error});
      }
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else {
      files.push_back(input);
    }
  }
  const std::string kind = options.mural ? "Murals" : "Characters";
  const std::string templateDir = options.readyFolder ? (fs::path(outDir) / kind).string() : outDir;
  int thinRegionsFilled = 0;
  std::map<std::string, std::string> imported;  // template name -> the file it came from
  std::vector<std::string> catalogue;           // template names in import order
  // The first page of each name is imported ahead on the workers; the rest of the loop keeps file
  // order, so the messages and the catalogue are the same for any number of workers.
  const std::vector<bool> firstOfName = FirstOfEachName(files);
  ParallelImport ahead(files, firstOfName, templateDir, options);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    if (files.size() > 1) err << fmt::format("[{}/{}] {}\n", i + 1, files.size(), file);
    const std::string stem = fs::path(file).stem().string();
    if (const auto first = imported.find(stem); first != imported.end()) {
      const std::string error =
          fmt::format("{}: a page named \"{}\" was already imported from {}; both would make {}.prefab, so rename one",
                      file, engine::Printable(stem), first->second, engine::Printable(stem));
      err << "error: " << error << "\n";
      ++summary.failed;
      summary.pages.push_back({file, false, error});
      continue;
    }
    // A later page of a name whose earlier pages all failed is imported now, in turn.
    const ImportResult result = firstOfName[i] ? ahead.Take(i) : ImportSvgFile(file, templateDir, options);
    summary.pages.push_back(
        {file, result.asset.has_value(), result.error, result.thinRegionsFilled, result.shapesDropped});
    for (const std::string& w : result.warnings) err << "warning: " << w << "\n";
    if (result.asset) {
      ++summary.imported;
      thinRegionsFilled += result.thinRegionsFilled;
      imported.emplace(stem, file);
      catalogue.push_back(stem);
    } else {
      err << "error: " << result.error << "\n";
      ++summary.failed;
    }
  }
  if (options.readyFolder && !options.mural) {
    std::string error;
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const std::string& stem : catalogue) {
      entries.push_back({{"CharacterPath", kind + "/" + stem}, {"name", DisplayName(stem)}});
    }
    if (catalogue.empty()) {
      err << "error: nothing was imported, so no catalogue.json is written\n";
    } else if (!WriteFileAtomically(fs::path(outDir) / "catalogue.json", entries.dump(2) + "\n", &error) ||
               !CopyShippedPens(options.pensDir, outDir, &error)) {
      err << "error: " << error << "\n";
      ++summary.failed;
    } else {
      err << fmt::format("{} is ready to play: tracepaint --content {}\n", outDir, outDir);
    }
  }
  out << fmt::format("imported {}, failed {}", summary.imported, summary.failed);
  if (thinRegionsFilled > 0) {
    out << fmt::format("; {} region{} too thin to paint drawn in {} own colour (see the warnings)", thinRegionsFilled,
                       thinRegionsFilled == 1 ? "" : "s", thinRegionsFilled == 1 ? "its" : "their");
  }
  out << "\n";
  return summary;
}

}  // namespace importer
