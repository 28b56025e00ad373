/*
 * Converts between screen pixels and world positions for an orthographic view, and enters and
 * removes cameras in the engine's list as they are enabled and disabled. Both conversions start
 * from ViewHalfHeight, the screen's aspect and viewPan, so they undo each other while zoom, pan,
 * screen size and transform stay unchanged. Heights are clamped to at least 1 before dividing, so
 * an unset screen size cannot divide by zero.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

bool Bounds::Intersects2D(const Bounds& o) const {
  return std::fabs(center.x - o.center.x) <= extents.x + o.extents.x &&
         std::fabs(center.y - o.center.y) <= extents.y + o.extents.y;
}

float Camera::aspect() const {
  return static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const float h = ViewHalfHeight();
  const float w = h * aspect();
  // Pixels become -1..1 across the view: on a 1080 pixel wide screen, x = 270 gives -0.5, halfway
  // from the centre to the left edge.
  const float nx = screen.x / static_cast<float>(std::max(1, Screen::width())) * 2.0f - 1.0f;
  const float ny = screen.y / static_cast<float>(std::max(1, Screen::height())) * 2.0f - 1.0f;
  const Vector3 local{nx * w, ny * h, screen.z};
  return transform().position() + transform().rotation() * (local + Vector3{viewPan.x, viewPan.y, 0.0f});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 local =
      transform().rotation().Inverse() * (world - transform().position()) - Vector3{viewPan.x, viewPan.y, 0.0f};
  const float h = ViewHalfHeight();
  const float w = h * aspect();
  // A view without extent maps to the screen's centre (0.5) instead of dividing by zero.
  const float sx = (w != 0.0f ? local.x / w : 0.0f) * 0.5f + 0.5f;
  const float sy = (h != 0.0f ? local.y / h : 0.0f) * 0.5f + 0.5f;
  return {sx * static_cast<float>(Screen::width()), sy * static_cast<float>(Screen::height()), local.z};
}

Bounds Camera::ViewBounds() const {
  const Vector3 p = transform().position();
  const float h = ViewHalfHeight();
  return {{p.x + viewPan.x, p.y + viewPan.y, 0.0f}, {h * aspect(), h, 1e6f}};
}

Camera* Camera::main() {
  for (Camera* c : Engine::Current().cameras())
    if (c->gameObject().tag == "MainCamera") return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() { return Engine::Current().cameras(); }

void Camera::OnEnable() { Engine::Current().RegisterCamera(*this); }
void Camera::OnDisable() { Engine::Current().UnregisterCamera(*this); }

}  // namespace engine
