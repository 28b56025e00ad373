/*
 * Draws an engine frame in layers: world renderers through each camera in depth order, then
 * canvases, then the immediate GUI. A second route, DrawItems, paints a prepared list of picture
 * items through a caller's own mapping; both routes meet in DrawSpriteWith and DrawMeshWith. The
 * target size must be set on the painter before anything is drawn, because the flip from upward y
 * to SDL's downward y uses its height. Shapes are built in the shared vertices_ buffer, which each
 * user clears and submits before the next one starts. The caches for art, text and paint textures
 * live across frames.
 */
#include "desktop/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/HierarchyWalk.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Renderers.h"
#include "engine/Scene.h"

namespace desktop {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {
// Tint of a button's graphics while it cannot be pressed.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
// The fill of a slider's bar.
constexpr Color kSliderFill{0.30f, 0.69f, 0.31f, 1.0f};

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
float Length(SDL_FPoint a, SDL_FPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The point where a ray from the centre of the unit square at `angle` leaves it.
Vector2 SquareEdge(float angle) {
  const Vector2 d{std::cos(angle), std::sin(angle)};
  // Stretches the direction until its larger component reaches 0.5. At 45 degrees both are about
  // 0.707, so t is about 0.707 and the result is the corner (1, 1). The larger component is never
  // below 0.707, so the division is sound.
  const float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
  return Vector2{0.5f, 0.5f} + d * t;
}

// The largest rectangle of width/height `aspect` centred in `area`.
Rect FitAspect(const Rect& area, float aspect) {
  // An area of 200 × 100 with aspect 1 gives 100 × 100, moved in by 50 from the left; with aspect
  // 4 it gives 200 × 50, moved up by 25.
  const float w = std::min(area.width, area.height * aspect), h = w / aspect;
  return {area.x + (area.width - w) * 0.5f, area.y + (area.height - h) * 0.5f, w, h};
}

// Gathers the outermost enabled canvases. A disabled canvas on an active object does not end the
// descent, so canvases below it are still found.
void CollectCanvases(engine::GameObject& go, std::vector<const engine::Canvas*>& canvases) {
  if (!go.activeInHierarchy()) return;
  if (const auto* c = go.GetComponent<engine::Canvas>(); c && c->isActiveAndEnabled()) {
    canvases.push_back(c);
    return;  // nested canvases draw as part of this one
  }
  for (engine::Transform* child : go.transform().children()) CollectCanvases(child->gameObject(), canvases);
}
}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, std::vector<std::string> artDirs, std::string regularFont,
                         std::string boldFont, PaintTextureUploader::Mode uploads)
    : painter_(renderer),
      art_(renderer, std::move(artDirs)),
      texts_(renderer, std::move(regularFont), std::move(boldFont)),
      uploader_(renderer, uploads) {}

// Empties the three texture caches. PictureRenderer relies on this before it destroys the
// renderer.
void SceneDrawer::Clear() {
  art_.Clear();
  texts_.Clear();
  uploader_.Clear();
}

void SceneDrawer::Draw(engine::Engine& engine, int width, int height) {
  painter_.SetTargetSize(width, height);

  std::vector<engine::Camera*> cameras;
  // The null check comes first, and cameras that do not render the world are left out, so they do
  // not affect the background either.
  for (engine::Camera* c : engine.cameras())
    if (c && c->isActiveAndEnabled() && c->renderWorld) cameras.push_back(c);
  // A camera of greater depth is drawn later and so on top; equal depths keep the engine's order.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
  // The target is cleared once, with the background of the lowest camera; the others paint over
  // what is there. With no camera the canvases and GUI still appear, on black.
  painter_.Clear(cameras.empty() ? Color::Black() : cameras.front()->backgroundColor);

  // World renderers in hierarchy order; the stable sort keeps it within one sortingOrder.
  std::vector<WorldItem> items;
  std::vector<const engine::Canvas*> canvases;
  for (engine::Scene* scene : engine.loadedScenes()) {
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
      CollectWorldItems(*root, items);
      CollectCanvases(*root, canvases);
    }
  }
  // Sorting waits until the roots of all loaded scenes are collected, so sortingOrder ranks
  // renderers across scenes.
  std::stable_sort(items.begin(), items.end(),
                   [](const WorldItem& a, const WorldItem& b) { return a.sortingOrder < b.sortingOrder; });
  for (const engine::Camera* camera : cameras) DrawCamera(*camera, items);

  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (const engine::Canvas* canvas : canvases) DrawCanvas(*canvas);

  {
    // The inner scope ends the pass before the caches close their frame below, as GUI labels take
    // their textures from texts_ too.
    Gui::Pass pass(*this);
    engine.CallOnGUI();
  }
  texts_.EndFrame();
  uploader_.EndFrame();
}

// Lists the live world renderers without sorting them. The items hold plain pointers into the
// scene, so they serve the current frame and must not be kept.
void SceneDrawer::CollectWorldItems(const engine::GameObject& root, std::vector<WorldItem>& items) {
  engine::WalkHierarchy(root, [&](const engine::GameObject& go) {
    // Skipping leaves out the whole subtree, so the children of an inactive object are not
    // visited.
    if (!go.activeInHierarchy()) return engine::WalkStep::Skip;
    for (const auto& c : go.components()) {
      if (!c->isActiveAndEnabled() || c->IsMarkedForDestruction()) continue;
      if (const auto* s = dynamic_cast<const engine::SpriteRenderer*>(c.get()))
        items.push_back({WorldItem::Kind::Sprite, s, s->sortingOrder});
      else if (const auto* m = dynamic_cast<const engine::MeshRenderer*>(c.get()))
        items.push_back({WorldItem::Kind::Mesh, m, m->sortingOrder});
      else if (const auto* p = dynamic_cast<const engine::ParticleSystem*>(c.get()))
        items.push_back({WorldItem::Kind::Particles, p, 0});
    }
    return engine::WalkStep::Into;
  });
}

void SceneDrawer::DrawWorldUnder(const engine::GameObject& root, const WorldToScreen& map, Color background, int width,
                                 int height) {
  DrawItems(PictureItemsUnder(root), map, background, width, height);
}

// Paints the items in the order given, without sorting, so the caller must supply them back to
// front as PictureItemsUnder does. No text is drawn on this route, so just the uploader's frame is
// ended.
void SceneDrawer::DrawItems(const std::vector<PictureItem>& items, const WorldToScreen& map, Color background,
                            int width, int height) {
  painter_.SetTargetSize(width, height);
  painter_.Clear(background);
  // Stands in for an object name in the bad-mesh message, since no name is passed along with an
  // item.
  static const std::string kPicture = "picture";
  for (const PictureItem& item : items) {
    const auto toWorld = [&item](Vector3 local) { return item.ToWorld(local); };
    if (item.kind == PictureItem::Kind::Sprite && item.sprite)
      DrawSpriteWith(map, toWorld, *item.sprite, item.color, item.flipX);
    else if (item.kind == PictureItem::Kind::Mesh && item.mesh)
      DrawMeshWith(map, toWorld, *item.mesh, item.texture, item.color, kPicture);
  }
  uploader_.EndFrame();
}

// Records the shown sprites and meshes so that they can be drawn later without their objects:
// colour, flip and placement are copied into each item. Particle systems produce no item.
std::vector<PictureItem> PictureItemsUnder(const engine::GameObject& root) {
  std::vector<PictureItem> items;
  engine::WalkHierarchy(root, [&](const engine::GameObject& go) {
    if (!go.activeInHierarchy()) return engine::WalkStep::Skip;
    for (const auto& c : go.components()) {
      if (!c->isActiveAndEnabled() || c->IsMarkedForDestruction()) continue;
      PictureItem item;
      if (const auto* s = dynamic_cast<const engine::SpriteRenderer*>(c.get()); s && s->sprite) {
        item.kind = PictureItem::Kind::Sprite;
        item.sortingOrder = s->sortingOrder;
        item.color = s->color;
        item.flipX = s->flipX;
        item.sprite = s->sprite;
      } else if (const auto* m = dynamic_cast<const engine::MeshRenderer*>(c.get()); m && m->mesh) {
        item.kind = PictureItem::Kind::Mesh;
        item.sortingOrder = m->sortingOrder;
        item.color = m->materialColor;
        item.mesh = m->mesh;
        item.texture = m->texture;
      } else {
        continue;
      }
      const engine::Transform& t = go.transform();
      // The images of the origin and of the three unit axes describe the whole transform. An
      // object at (3, 4, 0) scaled by 2 gives origin (3, 4, 0) and axisX (2, 0, 0); subtracting
      // the origin takes the position out of the axes.
      item.origin = t.TransformPoint(Vector3{});
      item.axisX = t.TransformPoint(Vector3{1.0f, 0.0f, 0.0f}) - item.origin;
      item.axisY = t.TransformPoint(Vector3{0.0f, 1.0f, 0.0f}) - item.origin;
      item.axisZ = t.TransformPoint(Vector3{0.0f, 0.0f, 1.0f}) - item.origin;
      item.source = c.get();
      items.push_back(std::move(item));
    }
    return engine::WalkStep::Into;
  });
  // Same ordering rule as in Draw: hierarchy order is kept among equal sortingOrder values.
  std::stable_sort(items.begin(), items.end(),
                   [](const PictureItem& a, const PictureItem& b) { return a.sortingOrder < b.sortingOrder; });
  return items;
}

// Draws the sorted items as one camera sees them. Sprites and meshes outside its view are dropped
// by their bounds; particle systems are passed on without such a test.
void SceneDrawer::DrawCamera(const engine::Camera& camera, const std::vector<WorldItem>& items) {
  const engine::Bounds view = camera.ViewBounds();
  const WorldToScreen map = [&camera](Vector3 world) { return camera.WorldToScreenPoint(world).XY(); };
  for (const WorldItem& item : items) {
    switch (item.kind) {
      case WorldItem::Kind::Sprite: {
        const auto& s = *static_cast<const engine::SpriteRenderer*>(item.renderer);
        // The collector does not filter out renderers without a sprite, and DrawSprite
        // dereferences it, so the check belongs here. The same holds for meshes below.
        if (s.sprite && s.bounds().Intersects2D(view)) DrawSprite(map, s);
        break;
      }
      case WorldItem::Kind::Mesh: {
        const auto& m = *static_cast<const engine::MeshRenderer*>(item.renderer);
        if (m.mesh && m.bounds().Intersects2D(view)) DrawMesh(map, m);
        break;
      }
      case WorldItem::Kind::Particles:
        DrawParticles(camera, *static_cast<const engine::ParticleSystem*>(item.renderer));
        break;
    }
  }
}

void SceneDrawer::DrawSprite(const WorldToScreen& toScreen, const engine::SpriteRenderer& s) {
  const engine::Transform& t = s.transform();
  DrawSpriteWith(
      toScreen, [&t](Vector3 local) { return t.TransformPoint(local); }, *s.sprite, s.color, s.flipX);
}

// The one sprite path for live renderers and recorded items; toWorld is what differs. It draws the
// sprite's art if there is some, otherwise a plain shape.
template <class ToWorld>
void SceneDrawer::DrawSpriteWith(const WorldToScreen& toScreen, const ToWorld& toWorld, const engine::Sprite& sprite,
                                 Color spriteColor, bool flipX) {
  if (spriteColor.a <= 0.0f) return;
  const Vector2 size = sprite.worldSize();
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  // Takes a point from the sprite's own units through world and screen space to SDL pixels.
  const Painter::PointMap map = [&](Vector2 local) {
    return painter_.ToSdl(toScreen(toWorld(Vector3{local.x, local.y, 0.0f})));
  };
  // Places the pivot at the local origin: a 2 × 4 sprite with pivot (0.5, 0.25) spans x from -1 to
  // 1 and y from -1 to 3.
  const Rect local{-sprite.pivot.x * size.x, -sprite.pivot.y * size.y, size.x, size.y};
  const SDL_FPoint bl = map({local.x, local.y});
  // Edge lengths are measured after mapping, so zoom and object scale count and rotation does not
  // shrink them. The art is looked up for this size.
  const float widthPx = Length(bl, map({local.x + local.width, local.y}));
  const float heightPx = Length(bl, map({local.x, local.y + local.height}));
  // Besides skipping what cannot be seen, this keeps the division by widthPx below away from zero.
  if (widthPx < 0.01f || heightPx < 0.01f) return;
  const SDL_Color color = Painter::ToSdlColor(spriteColor);
  vertices_.clear();
  if (SDL_Texture* texture = art_.Find(sprite.texture, widthPx, heightPx)) {
    // Flipping swaps the left and right texture coordinates; the quad itself stays where it is,
    // even with an off-centre pivot.
    Painter::AppendQuad(vertices_, local, flipX ? 1.0f : 0.0f, flipX ? 0.0f : 1.0f, color, map);
    painter_.Geometry(vertices_, texture);
    return;
  }
  // No picture yet: a soft rounded rectangle of the sprite's colour keeps the object visible.
  const float unitsPerPixel = size.x / widthPx;
  // The 1.5 is meant in screen pixels and is converted to local units: a sprite 2 units wide shown
  // at 100 pixels gives 0.03.
  Painter::AppendSoftRoundedRect(vertices_, local, std::min(size.x, size.y) * 0.18f, 1.5f * unitsPerPixel, color, map);
  painter_.Geometry(vertices_, nullptr);
}

void SceneDrawer::DrawMesh(const WorldToScreen& toScreen, const engine::MeshRenderer& r) {
  const engine::Transform& t = r.transform();
  DrawMeshWith(
      toScreen, [&t](Vector3 local) { return t.TransformPoint(local); }, *r.mesh, r.texture, r.materialColor,
      r.gameObject().name());
}

// The shared mesh path. Each vertex is mapped once, then the triangles are copied with their
// indices checked, and everything goes out in a single call.
template <class ToWorld>
void SceneDrawer::DrawMeshWith(const WorldToScreen& toScreen, const ToWorld& toWorld, const engine::Mesh& mesh,
                               const std::shared_ptr<engine::Texture2D>& paint, Color materialColor,
                               const std::string& name) {
  if (mesh.vertices.empty() || mesh.triangles.size() < 3 || materialColor.a <= 0.0f) return;
  const PaintTextureUploader::Synced synced = paint ? uploader_.Sync(paint) : PaintTextureUploader::Synced{};
  SDL_Texture* texture = synced.texture;
  // Texture coordinates must match the vertices one to one. Otherwise the texture is dropped and
  // the mesh is drawn in its flat material colour.
  const bool hasUv = texture && mesh.uv.size() == mesh.vertices.size();
  if (!hasUv) texture = nullptr;
  const SDL_Color color = Painter::ToSdlColor(materialColor);
  vertices_.clear();
  vertices_.reserve(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const SDL_FPoint p = painter_.ToSdl(toScreen(toWorld(mesh.vertices[i])));
    // The uploader reports a scale for its texture, and the mesh's coordinates have to follow it:
    // u of 0.5 with a uScale of 0.5 reads at 0.25.
    const SDL_FPoint uv =
        hasUv ? SDL_FPoint{mesh.uv[i].x * synced.uScale, mesh.uv[i].y * synced.vScale} : SDL_FPoint{0.0f, 0.0f};
    vertices_.push_back(SDL_Vertex{p, color, uv});
  }
  // A bad index would read past the vertices: such triangles are left out (and reported once).
  const int count = static_cast<int>(mesh.vertices.size());
  // Rounds down to full triangles: 7 indices give 6, and the one left over marks the mesh as bad.
  const std::size_t whole = mesh.triangles.size() / 3 * 3;
  std::vector<int> indices;
  indices.reserve(whole);
  bool bad = whole != mesh.triangles.size();
  for (std::size_t i = 0; i < whole; i += 3) {
    const int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
    // With 4 vertices, 3 is the last valid index; a single bad corner drops the whole triangle.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      bad = true;
      continue;
    }
    indices.insert(indices.end(), {a, b, c});
  }
  // One flag serves the whole drawer, which keeps a bad mesh from filling the log on every frame;
  // later bad meshes are not named.
  if (bad && !reportedBadMesh_) {
    reportedBadMesh_ = true;
    engine::Log::PlatformError("desktop: mesh of '" + name +
                               "' has triangle indices outside its vertices; they are skipped");
  }
  painter_.Geometry(vertices_, texture, &indices);
}

// Puts the particles of one system into a single batch. Their positions are used as world
// coordinates, so the system's own transform is not applied here.
void SceneDrawer::DrawParticles(const engine::Camera& camera, const engine::ParticleSystem& ps) {
  if (ps.particles().empty()) return;
  vertices_.clear();
  for (const engine::Particle& p : ps.particles()) {
    if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
    const Vector3 centre = p.position;
    // Offsets are added along the world axes, so particles stay unrotated.
    const Painter::PointMap map = [&](Vector2 offset) {
      return painter_.ToSdl(camera.WorldToScreenPoint(centre + Vector3{offset.x, offset.y, 0.0f}).XY());
    };
    const float half = p.size * 0.5f;
    const float px = Length(map({0.0f, 0.0f}), map({p.size, 0.0f}));
    // One screen pixel in world units, for the soft edge: size 0.2 over 20 pixels gives 0.01.
    // Particles too small to measure get 0 instead of a division by almost nothing.
    const float unitsPerPixel = px > 0.01f ? p.size / px : 0.0f;
    // A corner radius of half the size turns the square into a disc.
    Painter::AppendSoftRoundedRect(vertices_, Rect{-half, -half, p.size, p.size}, half, unitsPerPixel,
                                   Painter::ToSdlColor(p.color), map);
  }
  painter_.Geometry(vertices_, nullptr);
}

// Walks the canvas in hierarchy order, so children are painted over their parents. Nested canvases
// are met on the same walk and share this canvas's scale.
void SceneDrawer::DrawCanvas(const engine::Canvas& canvas) {
  const float scale = canvas.scaleFactor();
  const engine::GameObject& canvasObject = canvas.gameObject();
  engine::WalkHierarchy(canvasObject, [&](const engine::GameObject& go) {
    if (!go.activeInHierarchy()) return engine::WalkStep::Skip;
    // Objects without a RectTransform draw nothing themselves, but the walk still goes on to their
    // children.
    if (const auto* rt = go.GetComponent<engine::RectTransform>()) {
      const Rect r = rt->CanvasRect();
      const Rect screen{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
      // The tint reaches images and sliders on the button's own object; text and child objects
      // keep their colours.
      const auto* button = go.GetComponent<engine::Button>();
      const Color tint =
          button && button->isActiveAndEnabled() && !button->interactable ? kDisabledTint : Color::White();
      for (const auto& c : go.components()) {
        if (!c->isActiveAndEnabled() || c->IsMarkedForDestruction()) continue;
        if (const auto* image = dynamic_cast<const engine::Image*>(c.get())) {
          DrawImage(*image, screen, tint);
        } else if (const auto* text = dynamic_cast<const engine::Text*>(c.get())) {
          DrawText(*text, screen, scale);
        } else if (const auto* slider = dynamic_cast<const engine::Slider*>(c.get())) {
          // The bar's track is the slider's own image; the fill grows from the left.
          const float f = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
          // Without an image there would be no track to see, so a light grey one is painted first.
          if (!go.GetComponent<engine::Image>())
            painter_.FillRect(screen, Multiply(Color{0.85f, 0.85f, 0.88f, 1.0f}, tint));
          // A value of 0.25 on a bar 200 pixels wide fills 50 pixels.
          painter_.FillRect(Rect{screen.x, screen.y, screen.width * f, screen.height}, Multiply(kSliderFill, tint));
        }
      }
    }
    return engine::WalkStep::Into;
  });
}

// Draws an image in three ways: partly filled, as a full quad, or as a rounded placeholder. The
// area is in screen pixels with y upwards, and the flip to SDL's direction happens in the
// mappings.
void SceneDrawer::DrawImage(const engine::Image& image, const Rect& area, Color tint) {
  const Color colour = Multiply(image.color, tint);
  if (colour.a <= 0.0f || area.width <= 0.0f || area.height <= 0.0f) return;
  Rect screen = area;
  if (image.preserveAspect && image.sprite && image.sprite->pixelSize.x > 0.0f && image.sprite->pixelSize.y > 0.0f) {
    screen = FitAspect(area, image.sprite->pixelSize.x / image.sprite->pixelSize.y);
  }
  // The lookup uses the fitted size rather than the whole area, so it asks for art at the size
  // really shown.
  SDL_Texture* texture = image.sprite ? art_.Find(image.sprite->texture, screen.width, screen.height) : nullptr;
  const SDL_Color color = Painter::ToSdlColor(colour);
  const float H = static_cast<float>(painter_.height());
  // Unit square of the image (origin bottom-left) to SDL pixels.
  const Painter::PointMap map = [&](Vector2 u) {
    return SDL_FPoint{screen.x + u.x * screen.width, H - (screen.y + u.y * screen.height)};
  };
  // Texture rows start at the top while the unit square starts at the bottom, hence 1 - y.
  auto vertex = [&](Vector2 u) { return SDL_Vertex{map(u), color, SDL_FPoint{u.x, 1.0f - u.y}}; };
  vertices_.clear();
  if (image.type == engine::ImageType::Filled) {
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (image.fillMethod == engine::FillMethod::Radial360) {
      // Clockwise from the top; the square's corners are break points so the edges stay straight.
      constexpr float kPi = 3.14159265358979f;
      // Clockwise means falling angles. An amount of 0.25 runs from 90 to 0 degrees, with the
      // corner at 45 between them: two triangles that cover the upper right quarter.
      const float start = 0.5f * kPi, end = start - 2.0f * kPi * amount;
      std::vector<float> angles{start};
      for (float corner = 0.25f * kPi; corner > end; corner -= 0.5f * kPi)
        if (corner < start) angles.push_back(corner);
      angles.push_back(end);
      // Each pair of neighbouring angles makes one triangle with the centre.
      for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        vertices_.push_back(vertex({0.5f, 0.5f}));
        vertices_.push_back(vertex(SquareEdge(angles[i])));
        vertices_.push_back(vertex(SquareEdge(angles[i + 1])));
      }
    } else {
      const bool horizontal = image.fillMethod == engine::FillMethod::Horizontal;
      // Horizontal fills grow from the left, the remaining methods from the bottom. Texture
      // coordinates follow the positions, so the picture is uncovered rather than squeezed.
      const float x1 = horizontal ? amount : 1.0f, y1 = horizontal ? 1.0f : amount;
      const SDL_Vertex bl = vertex({0.0f, 0.0f}), br = vertex({x1, 0.0f}), tr = vertex({x1, y1}),
                       tl = vertex({0.0f, y1});
      vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
    }
  } else if (texture || !image.sprite) {
    // An image without a sprite is a plain coloured rectangle, so it belongs here and not with the
    // placeholders.
    Painter::AppendQuad(vertices_, Rect{0.0f, 0.0f, 1.0f, 1.0f}, 0.0f, 1.0f, color, map);
  } else {
    // A picture that does not exist yet: a soft rounded rectangle in its place.
    const Painter::PointMap pixels = [&](Vector2 p) { return SDL_FPoint{p.x, H - p.y}; };
    // The rectangle is already in pixels here, so 1.5 needs no conversion, unlike in
    // DrawSpriteWith.
    Painter::AppendSoftRoundedRect(vertices_, screen, std::min(screen.width, screen.height) * 0.18f, 1.5f, color,
                                   pixels);
  }
  painter_.Geometry(vertices_, texture);
}

// Works out where the picture lies inside its area, without drawing. Two fits may follow each
// other: an area of 200 × 100 with a square pixelSize becomes 100 × 100, and vector art of aspect
// 2 then narrows that to 100 × 50, still centred.
Rect SceneDrawer::DrawnArea(const engine::Image& image, const Rect& area) {
  if (area.width <= 0.0f || area.height <= 0.0f || !image.sprite) return area;
  Rect shown = area;
  if (image.preserveAspect && image.sprite->pixelSize.x > 0.0f && image.sprite->pixelSize.y > 0.0f)
    shown = FitAspect(area, image.sprite->pixelSize.x / image.sprite->pixelSize.y);
  if (const std::optional<float> aspect = art_.VectorAspect(image.sprite->texture)) shown = FitAspect(shown, *aspect);
  return shown;
}

void SceneDrawer::DrawText(const engine::Text& text, const Rect& screen, float scale) {
  if (text.color.a <= 0.0f) return;
  DrawTextIn(text.text, screen, text.fontSize * scale, text.bold, text.color, static_cast<int>(text.alignment));
}

namespace {
// A text this much narrower than it would be at its size still fits on one line, shrunk.
constexpr float kShrinkBeforeWrapping = 0.7f;
}  // namespace

// Sets a text into its box by trying sizes: first on one line, then shrunk or wrapped, and finally
// placed by alignment. The size is in screen pixels, so callers apply their canvas scale
// beforehand.
void SceneDrawer::DrawTextIn(const std::string& text, const Rect& screen, float pixelSize, bool bold, Color color,
                             int alignment) {
  if (text.empty() || pixelSize < 1.0f) return;
  int px = static_cast<int>(std::lround(pixelSize));
  TextCache::Rendered r = texts_.Get(text, px, bold, 0);
  // Too wide for its box: a little too wide shrinks to one line (a title stays one centred line),
  // much too wide wraps at the box's width; a single word shrinks instead of breaking in the middle.
  int wrap = 0;
  if (r.texture && static_cast<float>(r.width) > screen.width && screen.width >= 1.0f) {
    // A text 100 pixels wide in a box of 80 gives 0.8 and shrinks, from size 20 to 16. At 0.5 a
    // text with spaces wraps instead.
    const float fit = screen.width / static_cast<float>(r.width);
    if (text.find(' ') != std::string::npos && fit < kShrinkBeforeWrapping) {
      wrap = static_cast<int>(screen.width);
      r = texts_.Get(text, px, bold, wrap);
    } else {
      // Shrinking stops at half size, so a very long single word can still stick out of its box.
      px = std::max(1, static_cast<int>(static_cast<float>(px) * std::max(0.5f, fit)));
      r = texts_.Get(text, px, bold, 0);
    }
  }
  // Wrapped lines taller than the box would spill over what lies above and below it: the text
  // shrinks until its lines fit (down to a third of its size).
  const int smallest = std::max(1, static_cast<int>(std::lround(pixelSize / 3.0f)));
  // Each round lowers px by at least one until it reaches smallest, so the loop ends: 20 goes to
  // 18, then 16, and stops at 7 at the latest.
  while (r.texture && wrap > 0 && static_cast<float>(r.height) > screen.height && screen.height >= 1.0f &&
         px > smallest) {
    px = std::max(smallest, static_cast<int>(static_cast<float>(px) * 0.9f));
    r = texts_.Get(text, px, bold, wrap);
  }
  if (!r.texture) return;
  // Alignment 5, for example, gives column 2 and row 1: right, in the middle row.
  const int column = alignment % 3,
            row = alignment / 3;  // TextAnchor: upper, middle, lower rows of left, centre, right
  const float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
  // Columns 0, 1 and 2 take none, half or all of the free width: a text of 80 in a box of 200
  // starts at 0, 60 or 120.
  const float x = screen.x + (screen.width - w) * 0.5f * static_cast<float>(column);
  // Distance of the box's upper edge from the top of the target: with a height of 600, a box at y
  // 100 and 50 tall gives 450.
  const float top = static_cast<float>(painter_.height()) - (screen.y + screen.height);
  const float y = top + (screen.height - h) * 0.5f * static_cast<float>(row);
  const SDL_Color c = Painter::ToSdlColor(color);
  // The colour is not part of the cache lookup and stays set on the texture, so it is set again
  // before every copy.
  SDL_SetTextureColorMod(r.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(r.texture, c.a);
  // Whole pixel positions keep the glyphs from being blurred by resampling.
  const SDL_FRect dst{std::round(x), std::round(y), w, h};
  SDL_RenderCopyF(painter_.renderer(), r.texture, nullptr, &dst);
}

void SceneDrawer::GuiBox(const Rect& screen, Color color) { painter_.FillRect(screen, color); }

// Uses the same fitting as canvas text, in the regular font and with a size already in pixels.
void SceneDrawer::GuiLabel(const Rect& screen, const std::string& text, float pixelSize, Color color,
                           engine::TextAnchor alignment) {
  DrawTextIn(text, screen, pixelSize, false, color, static_cast<int>(alignment));
}

}  // namespace desktop
