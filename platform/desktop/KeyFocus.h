#pragma once
// The keyboard's focus among the controls on screen: Tab and Shift+Tab move it through the
// buttons a click could press now, in reading order (rows from the top, each left to right),
// wrapping at either end; a ring is drawn around the focused one over the frame. A control under
// a panel, a dimmer or an ad, switched off or gone is never focused, and the focus drops as soon
// as its control turns so. The focus is the window's own: the scene holds nothing of it.

#include <functional>
#include <vector>

#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Vector.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace desktop {

class SceneDrawer;

class KeyFocus {
 public:
  // Whether something over the game (an ad) takes a press at an engine screen point.
  using Covered = std::function<bool(engine::Vector2)>;

  // The buttons Tab reaches now, in order, on a screen of `screen` pixels.
  static std::vector<engine::Button*> Reachable(engine::Engine& engine, engine::Vector2 screen, const Covered& covered);
  // Whether a click at the middle of the button would press it now.
  static bool CanReach(engine::Engine& engine, const engine::Button& button, engine::Vector2 screen,
                       const Covered& covered);
  // The button's rectangle in engine screen pixels (empty when it has no rectangle).
  static engine::Rect ScreenRect(const engine::Button& button);

  // Moves the focus to the next reachable button (step +1) or the one before (-1), wrapping; from
  // no focus (or a focus that can no longer be reached) Tab starts at the first, Shift+Tab at the
  // last. Nothing reachable leaves no focus.
  void Move(engine::Engine& engine, engine::Vector2 screen, const Covered& covered, int step);
  // The focused button while a click could still press it, else nullptr (and the focus drops).
  engine::Button* Current(engine::Engine& engine, engine::Vector2 screen, const Covered& covered);
  bool HasFocus() const { return static_cast<bool>(focused_); }
  void Clear() { focused_.Reset(); }

  // Draws the ring around the focused button's picture (when there is one) over the drawer's frame.
  void Draw(engine::Engine& engine, SceneDrawer& drawer, const Covered& covered);

 private:
  engine::Ref<engine::Button> focused_;
};

}  // namespace desktop
