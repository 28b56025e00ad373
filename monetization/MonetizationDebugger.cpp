#include "monetization/MonetizationDebugger.h"

#include "desktop/Gui.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "servicebase/AdConstants.h"

namespace {
// Destroys the whole game object, not just the component that started the wait.
engine::Routine DestroyAfter(engine::GameObject& go, float seconds) {
  co_await engine::WaitForSeconds{seconds};
  engine::Destroy(go);
}
}  // namespace

void MonetizationDebugger::Awake() {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // With the default fractions a 1000 x 800 screen gives x 800, y 600 and a size of 200 x 200.
  bottomRight = {(1.0f - width) * w, (1.0f - height) * h, width * w, height * h};
}

void MonetizationDebugger::Start() { StartRoutine(DestroyAfter(gameObject(), kLifetime)); }

void MonetizationDebugger::OnGUI() {
  // The overlay counts from the bottom-left corner; bottomRight counts from the top-left.
  const float screenHeight = static_cast<float>(engine::Screen::height());
  const engine::Rect overlay{bottomRight.x, screenHeight - bottomRight.y - bottomRight.height, bottomRight.width,
                             bottomRight.height};
  const engine::Color previous = desktop::Gui::color();
  // The colour is shared GUI state, so it is put back before the early return below.
  desktop::Gui::SetColor(transparent);
  const bool clicked = desktop::Gui::Button(overlay, "Use Logs");
  desktop::Gui::SetColor(previous);
  if (!clicked) return;
  // Equality, not "at least": a sixth click does not switch logging on again.
  if (++logsCount == 5) {
    AdConstants::EnableLogs();
    engine::Log::SetEnabled(true);
  }
}
