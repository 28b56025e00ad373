#include "core/OutlinePath.h"

#include <fmt/format.h>

#include "core/CameraController.h"
#include "core/LevelContext.h"
#include "core/ServiceManager.h"
#include "engine/Log.h"

using engine::Vector3;

namespace {

// The outline's control points, or nullptr (with an error naming the outline) when it has none.
const std::vector<Vector3>* ControlPoints(const OutlinePath& path, const char* what) {
  const spline::SplineComputer* computer = path.sComputer.Get();
  if (!computer || computer->points().empty()) {
    engine::Log::Error(fmt::format("OutlinePath '{}': {} needs a spline with control points", path.name(), what));
    return nullptr;
  }
  return &computer->points();
}

}  // namespace

Vector3 OutlinePath::endingPoint() const {
  const auto* points = ControlPoints(*this, "endingPoint");
  if (!points) return {};
  const Vector3 last = points->back();
  // A spline whose points all coincide keeps a single point: its last piece is degenerate.
  const Vector3 previous = points->size() >= 2 ? (*points)[points->size() - 2] : last;
  const Vector3 piece = last - previous;
  const float length = piece.Magnitude();
  const Vector3 direction = length > 1e-5f ? piece / length : Vector3::Zero();
  // The sum is halved as a whole: the glide ends between the origin and just past the end.
  return (last + direction) * 0.5f;
}

Vector3 OutlinePath::StartPoint() const {
  const auto* points = ControlPoints(*this, "StartPoint");
  return points ? points->front() : Vector3::Zero();
}

Vector3 OutlinePath::EndPoint() const {
  const auto* points = ControlPoints(*this, "EndPoint");
  if (!points) return {};
  return sComputer->closed() ? points->front() : points->back();
}

void OutlinePath::SetActiveDots(bool value) {
  if (Dots) Dots->SetActive(value);
}

void OutlinePath::ActivateEmoji() {
  SetActiveDots(false);
  if (Emoji) Emoji->SetActive(true);
}

void OutlinePath::OnEnable() {
  if (orthographicSize > 0.0f) {
    const LevelContext* level = ServiceManager::CurrentLevel();
    if (CameraController* camera = level ? level->cameraController.Get() : nullptr)
      camera->ChangeOrthoSize(orthographicSize);
  }
  // Nothing of the stroke shows until it is traced.
  if (splineMesh) splineMesh->SetClipRange(splineMesh->clipFrom(), 0.0);
}
