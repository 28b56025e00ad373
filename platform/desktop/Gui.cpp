#include "desktop/Gui.h"

namespace desktop {

namespace {
GuiTarget*& Current() {
  static GuiTarget* target = nullptr;
  return target;
}
}  // namespace

void Gui::Box(const engine::Rect& screen, engine::Color color) {
  if (GuiTarget* t = Current()) t->GuiBox(screen, color);
}

void Gui::Label(const engine::Rect& screen, const std::string& text, float pixelSize, engine::Color color,
                engine::TextAnchor alignment) {
  if (GuiTarget* t = Current()) t->GuiLabel(screen, text, pixelSize, color, alignment);
}

bool Gui::IsDrawing() { return Current() != nullptr; }

Gui::Pass::Pass(GuiTarget& target) : previous_(Current()) { Current() = &target; }
Gui::Pass::~Pass() { Current() = previous_; }

}  // namespace desktop
