#pragma once
// The hidden log switch: an invisible "Use Logs" button in the bottom-right corner of the screen
// (a fifth of its width, a quarter of its height) that lives for ten seconds. The fifth click
// switches logging on ("Logs Enabled" toast, "UseLogs" = 1, the engine log back on); other
// clicks only count. The ads manager makes it once, on the first launch.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/RectTransform.h"

class MonetizationDebugger : public engine::Component {
 public:
  int logsCount = 0;
  float width = 0.2f;
  float height = 0.25f;
  // In screen pixels with the origin top-left, as the overlay's caller sees the screen.
  engine::Rect bottomRight;
  engine::Color transparent{1.0f, 1.0f, 1.0f, 0.0f};

  // How long the button lives after its first frame, in seconds of game time.
  static constexpr float kLifetime = 10.0f;

  void Awake() override;
  void Start() override;
  void OnGUI() override;
  const char* TypeName() const override { return "MonetizationDebugger"; }
};
