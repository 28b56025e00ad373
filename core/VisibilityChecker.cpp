/*
 * Picks the tested renderer once in Start, then recomputes isZooming from scratch in LateUpdate,
 * stopping at the first enabled camera whose view overlaps the bounds.
 */
#include "core/VisibilityChecker.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"

void VisibilityChecker::Start() {
  if (!target) target = gameObject().GetComponent<engine::SpriteRenderer>();
}

void VisibilityChecker::LateUpdate() {
  const engine::SpriteRenderer* renderer = target.Get();
  // A renderer that is missing or switched off is seen by no camera.
  if (!renderer || !renderer->isActiveAndEnabled()) {
    isZooming = false;
    return;
  }
  const engine::Bounds bounds = renderer->bounds();
  bool seen = false;
  // With no enabled camera the loop finds nothing, so isZooming becomes false.
  for (const engine::Camera* camera : engine::Camera::allCameras()) {
    if (camera && camera->isActiveAndEnabled() && camera->ViewBounds().Intersects2D(bounds)) {
      seen = true;
      break;
    }
  }
  isZooming = seen;
}
