#pragma once
// Draws Dear ImGui's frame with the window's SDL renderer (SDL_RenderGeometryRaw, one call per
// draw command, clipped), onto whatever target the renderer has: the game's frame texture, so
// screenshots show the panel too. Debian's ImGui library carries the SDL input backend but not
// this one.

#include <SDL.h>

struct ImDrawData;

namespace desktop {

class ImGuiRenderer {
 public:
  ImGuiRenderer() = default;
  ~ImGuiRenderer() { Shutdown(); }
  ImGuiRenderer(const ImGuiRenderer&) = delete;
  ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

  // Uploads the current context's font atlas; false when the texture cannot be made.
  bool Init(SDL_Renderer* renderer);
  void Shutdown();
  // Draws `data`, its positions scaled from ImGui's points to the target's pixels.
  void Render(const ImDrawData* data);

 private:
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* font_ = nullptr;
};

}  // namespace desktop
