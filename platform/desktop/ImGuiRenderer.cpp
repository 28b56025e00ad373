/*
 * Turns ImGui's finished draw lists into SDL triangle calls. Init uploads the font atlas and
 * stores the texture's pointer as the atlas's id; Render gets that pointer back from the draw
 * commands, so the texture has to outlive the draw data. Shutdown undoes both, and Init runs it
 * first so that it can be repeated with another renderer.
 */
#include "desktop/ImGuiRenderer.h"

#include <imgui.h>

#include <cstddef>
#include <vector>

namespace desktop {

// Needs a current ImGui context, since the atlas is read through GetIO.
bool ImGuiRenderer::Init(SDL_Renderer* renderer) {
  Shutdown();
  renderer_ = renderer;
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  font_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!font_) return false;
  // The pitch is in bytes: four per RGBA pixel.
  SDL_UpdateTexture(font_, nullptr, pixels, w * 4);
  SDL_SetTextureBlendMode(font_, SDL_BLENDMODE_BLEND);
  io.Fonts->SetTexID(static_cast<ImTextureID>(font_));
  io.BackendRendererName = "tracepaint-sdlrenderer";
  return true;
}

void ImGuiRenderer::Shutdown() {
  // This has to happen while the renderer still exists, because destroying an SDL renderer frees
  // its textures too.
  if (font_) SDL_DestroyTexture(font_);
  font_ = nullptr;
  if (renderer_ && ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
  renderer_ = nullptr;
}

void ImGuiRenderer::Render(const ImDrawData* data) {
  if (!renderer_ || !data || data->CmdListsCount == 0) return;
  const ImVec2 scale = data->FramebufferScale, origin = data->DisplayPos;
  SDL_Rect oldClip{};
  const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  if (clipped) SDL_RenderGetClipRect(renderer_, &oldClip);
  std::vector<float> xy;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    const ImDrawVert* vertices = list->VtxBuffer.Data;
    // Points to pixels once per list, not per command.
    xy.resize(static_cast<std::size_t>(list->VtxBuffer.Size) * 2);
    for (int i = 0; i < list->VtxBuffer.Size; ++i) {
      xy[static_cast<std::size_t>(i) * 2] = (vertices[i].pos.x - origin.x) * scale.x;
      xy[static_cast<std::size_t>(i) * 2 + 1] = (vertices[i].pos.y - origin.y) * scale.y;
    }
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        cmd.UserCallback(list, &cmd);
        continue;
      }
      // ClipRect holds two corners, not a size. With origin 0 and scale 2, corners (10, 5) and
      // (60, 25) give x 20, y 10, width 100, height 40.
      const SDL_Rect clip{static_cast<int>((cmd.ClipRect.x - origin.x) * scale.x),
                          static_cast<int>((cmd.ClipRect.y - origin.y) * scale.y),
                          static_cast<int>((cmd.ClipRect.z - cmd.ClipRect.x) * scale.x),
                          static_cast<int>((cmd.ClipRect.w - cmd.ClipRect.y) * scale.y)};
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(renderer_, &clip);
      // Indices count from the command's VtxOffset, so positions, colours and texture coordinates
      // all start there.
      const ImDrawVert* first = vertices + cmd.VtxOffset;
      // ImGui's packed colour is R, G, B, A in memory, as SDL_Color is.
      SDL_RenderGeometryRaw(renderer_, static_cast<SDL_Texture*>(cmd.GetTexID()),
                            xy.data() + static_cast<std::size_t>(cmd.VtxOffset) * 2, 2 * sizeof(float),
                            reinterpret_cast<const SDL_Color*>(&first->col), sizeof(ImDrawVert), &first->uv.x,
                            sizeof(ImDrawVert), list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset),
                            list->IdxBuffer.Data + cmd.IdxOffset, static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
  }
  // A null rectangle turns clipping off, as it was before.
  SDL_RenderSetClipRect(renderer_, clipped ? &oldClip : nullptr);
}

}  // namespace desktop
