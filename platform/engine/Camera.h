#pragma once
// An orthographic camera looking along +z; orthographicSize is half the view height in world
// units. Converts between screen pixels (origin bottom-left) and world positions.

#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {

struct Bounds {
  Vector3 center{};
  Vector3 extents{};
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  bool Intersects2D(const Bounds& o) const;
};

class Camera : public Component {
 public:
  float orthographicSize = 5.0f;
  Color backgroundColor{0.95f, 0.95f, 0.92f, 1.0f};
  float depth = 0.0f;
  // False for a camera that only marks a view (the completion screen's): it draws nothing itself.
  bool renderWorld = true;
  // The player's zoom and pan on top of the size and place the game gives the camera: the view
  // is orthographicSize / viewZoom high and centred viewPan (world units) off the camera. Every
  // conversion and the view bounds include it.
  float viewZoom = 1.0f;
  Vector2 viewPan{};
  // Half the view height with the player's zoom.
  float ViewHalfHeight() const { return viewZoom > 0.0f ? orthographicSize / viewZoom : orthographicSize; }

  // Screen pixel (z = distance in front of the camera) to world position.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // World position to screen pixel (z = distance in front of the camera).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  float aspect() const;
  // The world rectangle this camera sees (at any depth).
  Bounds ViewBounds() const;

  // The first enabled camera on an object tagged "MainCamera", or nullptr.
  static Camera* main();
  static std::vector<Camera*> allCameras();

  void OnEnable() override;
  void OnDisable() override;
  const char* TypeName() const override { return "Camera"; }
};

}  // namespace engine
