#include "scenes/CharacterTemplate.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/OutlinePath.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "core/PaintIndication.h"
#include "core/VisibilityChecker.h"
#include "engine/GameObject.h"
#include "engine/MeshCollider.h"
#include "engine/Renderers.h"
#include "paint/FillTool.h"
#include "paint/PaintableMesh.h"
#include "spline/SplineComputer.h"
#include "spline/SplineMesh.h"

namespace scenes {

namespace {

using namespace engine;

// Drawing order of a character: regions, then guides, then traced strokes.
constexpr int kRegionOrder = 0;
constexpr int kIndicationOrder = 1;
constexpr int kLineArtOrder = 4;
constexpr int kGuideOrder = 5;
constexpr int kStrokeOrder = 10;
// The colour's symbol on a region's hint sits over everything of the character.
constexpr int kSymbolOrder = 11;

// Adds points along long straight pieces, so the curve through the points stays on the drawn line
// instead of bulging between far-apart corners.
std::vector<Vector3> Densify(const std::vector<Vector3>& points, bool closed, float maxGap) {
  std::vector<Vector3> out;
  const std::size_t n = points.size();
  // The test for zero keeps the unsigned n - 1 from wrapping round to a huge count on an empty
  // outline.
  const std::size_t pieces = closed ? n : (n > 0 ? n - 1 : 0);
  for (std::size_t i = 0; i < pieces; ++i) {
    const Vector3 a = points[i];
    // The modulo matters for a closed outline, whose last piece runs back to the first point.
    const Vector3 b = points[(i + 1) % n];
    // A piece 0.2 long with a maxGap of 0.08 gets ceil(2.5) = 3 steps. The minimum of one keeps
    // the corner of a zero-length piece, so duplicate points stay in the result. maxGap must be
    // above zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(Vector3::Distance(a, b) / maxGap)));
    // Stops short of the piece's end, because that corner is the start of the next piece and would
    // otherwise appear twice. An open line has no next piece after its last, hence the extra point
    // added after the loop.
    for (int k = 0; k < steps; ++k)
      out.push_back(Vector3::LerpUnclamped(a, b, static_cast<float>(k) / static_cast<float>(steps)));
  }
  if (!closed && n > 0) out.push_back(points.back());
  return out.size() >= 2 ? out : points;
}

std::shared_ptr<Mesh> MakeMesh(const assets::RegionAsset& r) {
  auto m = std::make_shared<Mesh>();
  m->vertices = r.vertices;
  m->uv = r.uvs;
  m->triangles = r.triangles;
  return m;
}

void BuildOutlines(const assets::CharacterAsset& a, GameObject& root, Character& character) {
  GameObject& outlinesObject = GameObject::Create("Outlines", &root.transform());
  outlinesObject.SetActive(false);  // the character activates it when it starts
  auto& phase = outlinesObject.AddComponent<DrawOutline>();
  character.outlines = &phase;

  for (std::size_t i = 0; i < a.outlines.size(); ++i) {
    const assets::OutlineAsset& o = a.outlines[i];
    const std::string name = o.name.empty() ? fmt::format("Outline {}", i) : o.name;
    // The guide and the stroke get the same points, so the traced line lies exactly on the guide.
    const std::vector<Vector3> points = Densify(o.points, o.closed, 0.08f);

    // The faint line art the player follows; always visible.
    GameObject& guide = GameObject::Create(name + " guide", &root.transform());
    // The guide hangs on the root and not under "Outlines", whose inactive state would hide it.
    auto& guideSpline = guide.AddComponent<spline::SplineComputer>();
    guideSpline.SetPoints(points, o.closed);
    auto& guideRenderer = guide.AddComponent<MeshRenderer>();
    guideRenderer.materialColor = Color{0.55f, 0.55f, 0.58f, 0.45f};
    guideRenderer.sortingOrder = kGuideOrder;
    auto& guideMesh = guide.AddComponent<spline::SplineMesh>();
    guideMesh.spline = &guideSpline;
    // Narrower than the stroke and drawn below it, so tracing covers the guide completely.
    guideMesh.size = o.strokeWidth * 0.6f;

    // The outline itself: inactive until it becomes the current one.
    GameObject& outline = GameObject::Create(name, &outlinesObject.transform());
    outline.SetActive(false);
    auto& computer = outline.AddComponent<spline::SplineComputer>();
    computer.SetPoints(points, o.closed);
    auto& renderer = outline.AddComponent<MeshRenderer>();
    renderer.materialColor = o.strokeColor;
    renderer.sortingOrder = kStrokeOrder;
    auto& stroke = outline.AddComponent<spline::SplineMesh>();
    stroke.spline = &computer;
    stroke.size = o.strokeWidth;
    auto& path = outline.AddComponent<OutlinePath>();
    path.sComputer = &computer;
    path.splineMesh = &stroke;
    path.orthographicSize = o.zoom;
    if (o.cameraPoint) {
      GameObject& cameraPoint = GameObject::Create("CameraPoint", &outline.transform());
      // Taken as a world position, while region midpoints and the visibility marker are set in
      // local space.
      cameraPoint.transform().SetPosition(Vector3{*o.cameraPoint});
      path.cameraMovePoint = &cameraPoint;
    }
    phase.Outlines.emplace_back(&path);
  }
}

void BuildRegions(const assets::CharacterAsset& a, GameObject& root, Character& character) {
  GameObject& areasObject = GameObject::Create("PaintAreas", &root.transform());
  areasObject.SetActive(false);  // activated when painting starts
  auto& painter = areasObject.AddComponent<PaintColors>();
  character.paintAreas = &painter;

  for (std::size_t i = 0; i < a.regions.size(); ++i) {
    const assets::RegionAsset& r = a.regions[i];
    GameObject& region =
        GameObject::Create(r.name.empty() ? fmt::format("Region {}", i) : r.name, &areasObject.transform());
    auto mesh = MakeMesh(r);
    auto& renderer = region.AddComponent<MeshRenderer>();
    renderer.mesh = mesh;
    renderer.materialColor = r.baseColor;
    renderer.sortingOrder = kRegionOrder;
    auto& collider = region.AddComponent<MeshCollider>();
    collider.sharedMesh = mesh;
    collider.SetEnabled(false);
    auto& paintable = region.AddComponent<paint::PaintableMesh>();
    paintable.SetBaseColor(r.baseColor);
    // The device's texture size is for a region half the picture across; smaller regions get as
    // many texels per unit, not more (a mural's small tiles would otherwise get 1024² each).
    paintable.sizingExtent = std::max(a.picture.width, a.picture.height) * 0.5f;
    auto& fill = region.AddComponent<paint::FillTool>();

    GameObject& mid = GameObject::Create("MidPoint", &region.transform());
    mid.transform().SetLocalPosition(r.midpoint);

    GameObject& hint = GameObject::Create("Indication", &region.transform());
    auto& hintRenderer = hint.AddComponent<MeshRenderer>();
    hintRenderer.mesh = mesh;
    hintRenderer.materialColor = Color{1.0f, 0.85f, 0.3f, 0.0f};
    hintRenderer.sortingOrder = kIndicationOrder;
    hint.AddComponent<PaintIndication>().meshRenderer = &hintRenderer;
    // The picked colour's symbol at the region's middle, shown once a colour is picked with the
    // symbols on (its art set then).
    GameObject& symbol = GameObject::Create("Symbol", &hint.transform());
    symbol.transform().SetLocalPosition(r.midpoint);
    auto& symbolRenderer = symbol.AddComponent<SpriteRenderer>();
    const float symbolSize = std::max(a.picture.width, a.picture.height) * 0.08f * 100.0f;
    symbolRenderer.sprite = Sprite::Make("", {symbolSize, symbolSize}, 100.0f);
    symbolRenderer.sortingOrder = kSymbolOrder;
    symbol.SetActive(false);
    hint.SetActive(false);

    auto& area = region.AddComponent<PaintArea>();
    area.Collider = &collider;
    area.colors = r.colors;
    area.Indication = &hint;
    area.IndicationSymbol = &symbolRenderer;
    area.maxRatio = r.threshold;
    area.MidPoint = &mid.transform();
    area.paintable = &paintable;
    area.paintFill = &fill;
    painter.PaintAreas.emplace_back(&area);
  }
  for (int idx : a.autoFill) {
    if (idx >= 0 && idx < static_cast<int>(painter.PaintAreas.size()))
      painter.autoFillPaintAreas.push_back(painter.PaintAreas[static_cast<std::size_t>(idx)]);
  }
}

// The picture's resource name: its file next to the template, relative to the content directory
// ("Characters/Apple" for Characters/Apple.prefab with picture Apple.png).
std::string PictureName(const assets::CharacterAsset& a) {
  namespace fs = std::filesystem;
  const std::string stem = fs::path(a.picture.image).stem().string();
  const fs::path source(a.sourceFile);
  const std::string folder = source.has_parent_path() ? source.parent_path().filename().string() : std::string();
  // A sourceFile without a parent folder gives the bare stem, "Apple".
  return folder.empty() ? stem : folder + "/" + stem;
}

}  // namespace

std::shared_ptr<const engine::Template> BuildCharacterTemplate(
    const std::shared_ptr<const assets::CharacterAsset>& asset) {
  auto t = std::make_shared<Template>();
  t->name = asset->name;
  // The closure shares ownership of the asset, so its data stays alive as long as the template can
  // still be built from.
  t->build = [asset](GameObject& root) {
    const assets::CharacterAsset& a = *asset;
    auto& picture = root.AddComponent<SpriteRenderer>();
    // The asset gives sizes in units and the sprite wants pixels at 100 per unit: a width of 5.12
    // becomes 512 pixels and is again 5.12 units in the world.
    picture.sprite = Sprite::Make(PictureName(a), {a.picture.width * 100.0f, a.picture.height * 100.0f}, 100.0f);
    picture.SetEnabled(false);  // the finished picture is the level preview, not drawn in the world

    // Character goes on before its phases exist; its OnEnable runs after the build, wired.
    auto& character = root.AddComponent<Character>();
    character.isMural = a.isMural;
    character._spriteRenderer = &picture;

    GameObject& marker = GameObject::Create("VisibilityMarker", &root.transform());
    marker.transform().SetLocalPosition(a.visibilityMarker);
    auto& markerSprite = marker.AddComponent<SpriteRenderer>();
    markerSprite.sprite = Sprite::Make("", {a.visibilityMarkerSize * 100.0f, a.visibilityMarkerSize * 100.0f}, 100.0f);
    // Fully transparent: the sprite is there to give the checker a target of known size and place,
    // not to be seen.
    markerSprite.color = Color::Clear();
    auto& checker = marker.AddComponent<VisibilityChecker>();
    checker.target = &markerSprite;
    character._visibilityCheckers = &checker;

    // Static line art: filled shapes of the drawing that are drawn, not traced or painted.
    for (std::size_t i = 0; i < a.lineArt.size(); ++i) {
      const assets::LineArtAsset& art = a.lineArt[i];
      GameObject& go =
          GameObject::Create(art.name.empty() ? fmt::format("Line art {}", i) : art.name, &root.transform());
      auto mesh = std::make_shared<Mesh>();
      mesh->vertices = art.vertices;
      // Line art is drawn in one flat colour, so its uvs are all zero; there is still one for each
      // vertex to keep the two lists the same length.
      mesh->uv.assign(art.vertices.size(), Vector2{});
      mesh->triangles = art.triangles;
      auto& r = go.AddComponent<MeshRenderer>();
      r.mesh = mesh;
      r.materialColor = art.color;
      r.sortingOrder = kLineArtOrder;
    }
    // For a mural character.outlines is not set here, so code that uses the tracing phase must
    // allow for its absence.
    if (!a.isMural) BuildOutlines(a, root, character);
    BuildRegions(a, root, character);
  };
  return t;
}

// Calling this again just sets the same builder.
void InstallCharacterTemplates() { assets::AssetLoader::SetTemplateBuilder(BuildCharacterTemplate); }

}  // namespace scenes
