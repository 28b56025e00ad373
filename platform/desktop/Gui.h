#pragma once
// The immediate-mode overlay: components draw boxes, labels and buttons from their OnGUI, which
// the desktop backend calls after the world and the UI. Positions are the engine's screen pixels
// (origin bottom-left). Outside a drawing pass (headless runs without a backend) nothing is drawn,
// but a button still answers the frame's clicks.

#include <string>

#include "engine/Color.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"

namespace desktop {

// What the overlay draws into; the backend installs one for the length of a pass.
class GuiTarget {
 public:
  virtual ~GuiTarget() = default;
  // Fills a rectangle of screen pixels; writes a text in one.
  virtual void GuiBox(const engine::Rect& screen, engine::Color color) = 0;
  virtual void GuiLabel(const engine::Rect& screen, const std::string& text, float pixelSize, engine::Color color,
                        engine::TextAnchor alignment) = 0;
};

class Gui {
 public:
  // Fills a rectangle of screen pixels.
  static void Box(const engine::Rect& screen, engine::Color color);
  // Writes a text inside a rectangle of screen pixels, at a pixel size.
  static void Label(const engine::Rect& screen, const std::string& text, float pixelSize = 28.0f,
                    engine::Color color = engine::Color::White(),
                    engine::TextAnchor alignment = engine::TextAnchor::UpperLeft);
  // A button: a box with a centred label, tinted by color(). True in the frame the primary
  // pointer is released inside it.
  static bool Button(const engine::Rect& screen, const std::string& label);
  // The tint of what follows (multiplies every colour; alpha 0 draws nothing). Reset to white at
  // the start of every pass.
  static engine::Color color();
  static void SetColor(engine::Color tint);
  // Whether a drawing pass is on (OnGUI is running under a backend).
  static bool IsDrawing();

  // The backend's pass: installs the target until the scope ends.
  class Pass {
   public:
    // Installs the target; the previous one comes back when the pass ends.
    explicit Pass(GuiTarget& target);
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

   private:
    GuiTarget* previous_;
  };
};

}  // namespace desktop
