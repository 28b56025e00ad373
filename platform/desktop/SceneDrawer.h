#pragma once
// Draws one frame of the engine: each enabled camera (by depth) with the world renderers it sees
// (sprites, meshes and paint textures, stroke meshes, particles) sorted by sortingOrder then
// hierarchy order; then the UI canvases by sortingOrder, children after parents (images with
// their fill, texts, slider fills); then the OnGUI overlay. Presenting is the backend's job.

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "desktop/ArtLibrary.h"
#include "desktop/Gui.h"
#include "desktop/PaintTextureUploader.h"
#include "desktop/Painter.h"
#include "desktop/PictureItem.h"
#include "desktop/TextCache.h"

namespace engine {
class Camera;
class Canvas;
class Engine;
class GameObject;
class Image;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace desktop {

class SceneDrawer : public GuiTarget {
 public:
  // A world position as a screen pixel of the target (origin bottom-left).
  using WorldToScreen = std::function<engine::Vector2(engine::Vector3)>;

  SceneDrawer(SDL_Renderer* renderer, std::vector<std::string> artDirs, std::string regularFont, std::string boldFont,
              PaintTextureUploader::Mode uploads = PaintTextureUploader::Mode::Incremental);

  // Draws the engine's world, UI and overlay into a target of width × height pixels.
  void Draw(engine::Engine& engine, int width, int height);
  // Draws only the world renderers under `root` (active ones, in the frame's order) through `map`
  // onto a target of width × height pixels cleared to `background`: no UI, no overlay.
  void DrawWorldUnder(const engine::GameObject& root, const WorldToScreen& map, engine::Color background, int width,
                      int height);
  // The same for renderers taken out of the scene (see PictureItemsUnder), in their order.
  void DrawItems(const std::vector<PictureItem>& items, const WorldToScreen& map, engine::Color background, int width,
                 int height);
  // The part of `area` (screen pixels) where an image's picture shows: all of it, or less for a
  // picture that keeps its shape (preserveAspect, or vector art drawn at its own shape).
  engine::Rect DrawnArea(const engine::Image& image, const engine::Rect& area);
  // Frees every texture made for drawing (before the renderer goes).
  void Clear();

  // The drawing parts, for the backend's own shapes and its statistics.
  Painter& painter() { return painter_; }
  PaintTextureUploader& uploader() { return uploader_; }
  TextCache& texts() { return texts_; }

  // The overlay's shapes (see Gui).
  void GuiBox(const engine::Rect& screen, engine::Color color) override;
  void GuiLabel(const engine::Rect& screen, const std::string& text, float pixelSize, engine::Color color,
                engine::TextAnchor alignment) override;

 private:
  struct WorldItem {
    enum class Kind { Sprite, Mesh, Particles } kind;
    const void* renderer;
    int sortingOrder;
  };
  void DrawCamera(const engine::Camera& camera, const std::vector<WorldItem>& items);
  static void CollectWorldItems(const engine::GameObject& root, std::vector<WorldItem>& items);
  void DrawSprite(const WorldToScreen& map, const engine::SpriteRenderer& sprite);
  void DrawMesh(const WorldToScreen& map, const engine::MeshRenderer& mesh);
  // What both draw, with the renderer's local-to-world map given.
  template <class ToWorld>
  void DrawSpriteWith(const WorldToScreen& map, const ToWorld& toWorld, const engine::Sprite& sprite,
                      engine::Color color, bool flipX);
  template <class ToWorld>
  void DrawMeshWith(const WorldToScreen& map, const ToWorld& toWorld, const engine::Mesh& mesh,
                    const std::shared_ptr<engine::Texture2D>& paint, engine::Color materialColor,
                    const std::string& name);
  void DrawParticles(const engine::Camera& camera, const engine::ParticleSystem& particles);
  void DrawCanvas(const engine::Canvas& canvas);
  void DrawImage(const engine::Image& image, const engine::Rect& screen, engine::Color tint);
  void DrawText(const engine::Text& text, const engine::Rect& screen, float scale);
  void DrawTextIn(const std::string& text, const engine::Rect& screen, float pixelSize, bool bold, engine::Color color,
                  int alignment);

  Painter painter_;
  ArtLibrary art_;
  TextCache texts_;
  PaintTextureUploader uploader_;
  std::vector<SDL_Vertex> vertices_;  // reused between draws
  bool reportedBadMesh_ = false;
};

}  // namespace desktop
