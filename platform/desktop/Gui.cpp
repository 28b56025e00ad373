/*
 * Draws tinted boxes and labels into whichever target the current pass has installed, and tests
 * buttons against the frame's pointer. Target and tint are shared static state, so this belongs to
 * one thread.
 */
#include "desktop/Gui.h"

#include "engine/Input.h"

namespace desktop {

namespace {
GuiTarget*& Current() {
  static GuiTarget* target = nullptr;
  return target;
}
engine::Color& Tint() {
  static engine::Color tint = engine::Color::White();
  return tint;
}
engine::Color Tinted(engine::Color c) {
  const engine::Color t = Tint();
  return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}
}  // namespace

void Gui::Box(const engine::Rect& screen, engine::Color color) {
  const engine::Color c = Tinted(color);
  // The test uses the tinted alpha, so a transparent tint hides an opaque colour too.
  if (GuiTarget* t = Current(); t && c.a > 0.0f) t->GuiBox(screen, c);
}

void Gui::Label(const engine::Rect& screen, const std::string& text, float pixelSize, engine::Color color,
                engine::TextAnchor alignment) {
  const engine::Color c = Tinted(color);
  if (GuiTarget* t = Current(); t && c.a > 0.0f) t->GuiLabel(screen, text, pixelSize, c, alignment);
}

bool Gui::Button(const engine::Rect& screen, const std::string& label) {
  Box(screen, {0.2f, 0.2f, 0.2f, 0.8f});
  Label(screen, label, 28.0f, engine::Color::White(), engine::TextAnchor::MiddleCenter);
  // The click test looks at neither target nor tint: a button at alpha 0 still answers, and
  // overlapping buttons both do.
  return engine::Input::GetMouseButtonUp(0) && screen.Contains(engine::Input::mousePosition());
}

engine::Color Gui::color() { return Tint(); }
void Gui::SetColor(engine::Color tint) { Tint() = tint; }

bool Gui::IsDrawing() { return Current() != nullptr; }

// Remembering the old target lets passes nest.
Gui::Pass::Pass(GuiTarget& target) : previous_(Current()) {
  Current() = &target;
  Tint() = engine::Color::White();
}
Gui::Pass::~Pass() { Current() = previous_; }

}  // namespace desktop
