#pragma once
// Dear ImGui in the game's window, for the service monitor: its context and SDL backends, the
// F10 key that opens and closes the panel, the events the panel takes before the game hears them
// (presses on the panel, typing into it), and its drawing over everything else.

#include <SDL.h>

#include "desktop/ImGuiRenderer.h"

namespace desktop {

class MonitorPanel;

class MonitorOverlay {
 public:
  MonitorOverlay() = default;
  ~MonitorOverlay() { Close(); }
  MonitorOverlay(const MonitorOverlay&) = delete;
  MonitorOverlay& operator=(const MonitorOverlay&) = delete;

  // Starts ImGui on the window's renderer for `panel` (kept by the caller), its letters
  // `fontPoints` high; false without a window.
  bool Open(SDL_Window* window, SDL_Renderer* renderer, MonitorPanel* panel, float fontPoints, float pixelsPerPoint);
  void Close();
  bool IsOpen() const { return panel_ != nullptr; }

  // F10, and the events meant for the open panel: true when the game must not hear it.
  // `gamePressed`: the game holds a mouse press, whose release it must get.
  bool HandleEvent(const SDL_Event& event, bool gamePressed);
  // Takes the services' new records and, while the panel is open, draws it on the current target.
  void Draw();

 private:
  MonitorPanel* panel_ = nullptr;
  ImGuiRenderer renderer_;
};

}  // namespace desktop
