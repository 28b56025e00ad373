/*
 * Turns Space, Enter and the arrow keys into a press and drag of the engine's pointer 0.
 * HandleEvent records which keys are down, and Update compares them with pressing_ so that a down
 * or up is sent only when the answer changes. Update puts at_ in the middle of the screen, and
 * Steer moves it from there for as long as the press lasts.
 */
#include "desktop/KeyPlay.h"

#include <algorithm>

namespace desktop {

bool KeyPlay::HandleEvent(const SDL_Event& event, engine::InputSystem& input, engine::Vector2 screen, bool mouseDown,
                          const std::function<void()>& beforePress) {
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
  const bool down = event.type == SDL_KEYDOWN;
  switch (event.key.keysym.sym) {
    case SDLK_SPACE:
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      hold_ = down;
      break;
    case SDLK_LEFT:
      arrows_[kLeft] = down;
      break;
    case SDLK_RIGHT:
      arrows_[kRight] = down;
      break;
    case SDLK_UP:
      arrows_[kUp] = down;
      break;
    case SDLK_DOWN:
      arrows_[kDown] = down;
      break;
    default:
      return false;
  }
  // Auto-repeats are still taken from the caller, but they cannot start a press, so a key held
  // through Release does not press again by repeating.
  if (!event.key.repeat) Update(input, screen, mouseDown, beforePress);
  return true;
}

void KeyPlay::Update(engine::InputSystem& input, engine::Vector2 screen, bool mouseDown,
                     const std::function<void()>& beforePress) {
  const bool held = hold_ || std::find(arrows_.begin(), arrows_.end(), true) != arrows_.end();
  if (held && !pressing_ && !mouseDown) {
    at_ = screen * 0.5f;
    if (beforePress) beforePress();
    input.PointerDown(0, at_);
    pressing_ = true;
  } else if (!held && pressing_) {
    input.PointerUp(0);
    pressing_ = false;
  }
}

void KeyPlay::Steer(engine::InputSystem& input, engine::Vector2 screen, float seconds) {
  if (!pressing_) return;
  const engine::Vector2 way{static_cast<float>(arrows_[kRight]) - static_cast<float>(arrows_[kLeft]),
                            static_cast<float>(arrows_[kUp]) - static_cast<float>(arrows_[kDown])};
  if (way.x == 0.0f && way.y == 0.0f) return;
  // Screen height sets the pace on both axes: at 800 pixels high, 0.1 seconds moves 0.5 * 800 *
  // 0.1 = 40 pixels.
  const float step = kSpeed * screen.y * seconds;
  at_ = {std::clamp(at_.x + way.x * step, 0.0f, screen.x), std::clamp(at_.y + way.y * step, 0.0f, screen.y)};
  input.PointerMove(0, at_);
}

void KeyPlay::Release(engine::InputSystem& input) {
  if (pressing_) input.PointerUp(0);
  pressing_ = false;
  hold_ = false;
  arrows_ = {};
}

}  // namespace desktop
