/*
 * Runs Dear ImGui on an SDL window around a panel owned elsewhere. The panel_ pointer doubles as
 * the open flag: Open sets it once every backend has started, and Close, HandleEvent and Draw do
 * nothing while it is null. Events are fed to ImGui as they arrive, and Draw then runs one whole
 * ImGui frame around the panel's own drawing.
 */
#include "desktop/MonitorOverlay.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>

#include "desktop/MonitorPanel.h"

namespace desktop {

namespace {
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

bool MonitorOverlay::Open(SDL_Window* window, SDL_Renderer* renderer, MonitorPanel* panel, float fontPoints,
                          float pixelsPerPoint) {
  // Opening again first tears down the earlier context, so two never exist side by side.
  Close();
  if (!window || !renderer || !panel) return false;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the panel's place is not worth a file in the player's folder
  io.LogFilename = nullptr;
  // Rasterised at the screen's pixel size and drawn at ImGui's point size, so the letters stay
  // sharp on a high-density screen.
  if (!io.Fonts->AddFontFromFileTTF(kFont, fontPoints * pixelsPerPoint)) io.Fonts->AddFontDefault();
  // With 16 points at 2 pixels per point the font is rasterised at 32 and scaled by 0.5, back to
  // 16.
  io.FontGlobalScale = 1.0f / pixelsPerPoint;
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForSDLRenderer(window);
  // panel_ is still null here, so Close would do nothing and the steps already taken are undone by
  // hand.
  if (!renderer_.Init(renderer)) {
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return false;
  }
  panel_ = panel;
  return true;
}

void MonitorOverlay::Close() {
  if (!panel_) return;
  renderer_.Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  panel_ = nullptr;
}

bool MonitorOverlay::HandleEvent(const SDL_Event& event, bool gamePressed) {
  if (!panel_) return false;
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F10) {
    if (!event.key.repeat) panel_->Toggle();
    return true;
  }
  if (!panel_->open()) return false;
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    // A release goes to the game if the game holds the press, even over the panel; otherwise its
    // pointer would stay down.
    case SDL_MOUSEBUTTONUP:
      return io.WantCaptureMouse && !gamePressed;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_MOUSEMOTION:
      return io.WantCaptureMouse && !gamePressed;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void MonitorOverlay::Draw() {
  if (!panel_) return;
  // Runs before the open check so that records are taken in while the panel is hidden too.
  panel_->Update();
  if (!panel_->open()) return;
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  panel_->Draw(static_cast<int>(size.x), static_cast<int>(size.y));
  ImGui::Render();
  renderer_.Render(ImGui::GetDrawData());
}

}  // namespace desktop
