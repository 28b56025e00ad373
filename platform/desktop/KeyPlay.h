#pragma once
// Keyboard play in the window: Space or Enter holds the pen down as the mouse button would, and
// the arrow keys drag it while they are held (an arrow alone also holds it down). The press is
// the game's pointer 0 at the screen's middle, where the play field is, so the pen follows it
// through the same swipe as a mouse drag. It stands aside while the mouse button is down.

#include <SDL.h>

#include <array>
#include <functional>

#include "engine/Input.h"
#include "engine/Vector.h"

namespace desktop {

class KeyPlay {
 public:
  // How far a held arrow drags, in screen heights a second.
  static constexpr float kSpeed = 0.5f;

  // Takes a key of keyboard play (true when the event was one); `screen` is the screen's size in
  // pixels and `mouseDown` whether the mouse button (or Enter on a focused control) holds pointer 0;
  // `beforePress` (when set) runs just before the keys press the pointer down.
  bool HandleEvent(const SDL_Event& event, engine::InputSystem& input, engine::Vector2 screen, bool mouseDown,
                   const std::function<void()>& beforePress = nullptr);
  // Drags the pen by the arrows held, for `seconds` of holding them.
  void Steer(engine::InputSystem& input, engine::Vector2 screen, float seconds);
  // Lets go of the pen (the keys still held press it again once released and pressed anew).
  void Release(engine::InputSystem& input);
  // The keys hold pointer 0.
  bool Pressing() const { return pressing_; }

 private:
  enum Arrow { kLeft, kRight, kUp, kDown };
  void Update(engine::InputSystem& input, engine::Vector2 screen, bool mouseDown,
              const std::function<void()>& beforePress);

  bool hold_ = false;  // Space or Enter is down
  std::array<bool, 4> arrows_{};
  bool pressing_ = false;
  engine::Vector2 at_{};  // the pointer, in engine screen pixels
};

}  // namespace desktop
