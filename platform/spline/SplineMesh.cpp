/*
 * Keeps a stroke mesh in step with a spline in two stages. Resample turns the curve into
 * world-space samples, and Assemble turns those inside the clip range into local-space vertex
 * pairs joined by triangles. SetClipRange takes a shorter path through Extend when only the clip
 * end has advanced, and LateUpdate repeats the stage that a changed input or a moved object calls
 * for. Resample clears `assembled_`, which forces a full Assemble before Extend can run again.
 */
#include "spline/SplineMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace spline {

namespace {
// Upper bound of stroke samples, whatever the spline and settings ask for.
constexpr int kMaxSamples = 8192;
}  // namespace

SplineMesh::SplineMesh() : mesh_(std::make_shared<engine::Mesh>()) {}

void SplineMesh::Awake() {
  if (!spline) spline = gameObject().GetComponent<SplineComputer>();
  engine::MeshRenderer* renderer = gameObject().GetComponent<engine::MeshRenderer>();
  if (!renderer) renderer = &gameObject().AddComponent<engine::MeshRenderer>();
  renderer->mesh = mesh_;
  Rebuild();
}

void SplineMesh::LateUpdate() {
  if (IsSampleStale()) {
    Rebuild();
  } else if (CurrentPlacement() != assembledAt_) {
    Assemble();
  }
}

void SplineMesh::SetClipRange(double from, double to) {
  clipFrom_ = ClampPercent(from);
  clipTo_ = ClampPercent(to);
  if (IsSampleStale()) Resample();
  current_.Take(transform());
  if (CanExtend(current_)) {
    Extend();
  } else {
    Assemble();
  }
}

void SplineMesh::Rebuild() {
  Resample();
  Assemble();
}

bool SplineMesh::IsSampleStale() const {
  const SplineComputer* s = spline.Get();
  // Zero stands for no spline; computers number their revisions from 1, so the two cannot be
  // confused.
  const std::uint64_t revision = s ? s->revision() : 0;
  return revision != sampledRevision_ || size != sampledSize_ || samplesPerSegment != sampledPerSegment_;
}

SplineMesh::Placement SplineMesh::CurrentPlacement() const {
  const engine::Transform& t = transform();
  return {t.position(), t.rotation(), t.lossyScale()};
}

SplineMesh::Sample SplineMesh::SampleAt(const Spline& curve, double percent) const {
  const engine::Vector3 center = curve.EvaluatePosition(percent);
  const engine::Vector3 tangent = curve.EvaluateTangent(percent);
  // Across the stroke in the drawing plane.
  const engine::Vector3 across{-tangent.y, tangent.x, 0.0f};
  // With tangent (1, 0, 0) and size 0.1, `across` is (0, 1, 0) and the offset is (0, 0.05, 0).
  return {percent, center, across.Normalized() * (0.5f * size)};
}

void SplineMesh::Resample() {
  assembled_ = false;
  samples_.clear();
  const SplineComputer* s = spline.Get();
  // Noted before the early return, so a missing or zero-length spline is not resampled every
  // frame.
  sampledRevision_ = s ? s->revision() : 0;
  sampledSize_ = size;
  sampledPerSegment_ = samplesPerSegment;
  if (!s || s->spline().SegmentCount() == 0 || !(s->CalculateLength() > 0.0)) return;
  const Spline& curve = s->spline();
  const int steps = std::clamp(curve.SegmentCount() * std::max(samplesPerSegment, 1), 1, kMaxSamples);
  samples_.reserve(static_cast<std::size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) samples_.push_back(SampleAt(curve, static_cast<double>(i) / steps));
}

void SplineMesh::ToLocal::Take(const engine::Transform& t) {
  links.clear();
  for (const engine::Transform* link = &t; link; link = link->parent())
    links.push_back({link->localPosition(), link->localRotation().Inverse(), link->localScale()});
}

engine::Vector3 SplineMesh::ToLocal::operator()(engine::Vector3 world) const {
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  engine::Vector3 p = world;
  // Take stores the object first and its root last, so this reverse walk undoes the outermost
  // transform first. A zero scale gives 0 on that axis instead of dividing by zero.
  for (auto link = links.rbegin(); link != links.rend(); ++link) {
    const engine::Vector3 unrotated = link->inverseRotation * (p - link->position);
    p = {safeDiv(unrotated.x, link->scale.x), safeDiv(unrotated.y, link->scale.y), safeDiv(unrotated.z, link->scale.z)};
  }
  return p;
}

// `toLocal_` must already hold the current chain. The first pair only opens the strip; the second,
// with `first` = 2, adds triangles (0, 2, 1) and (1, 2, 3).
void SplineMesh::AddPair(const Sample& s) {
  const auto first = static_cast<int>(mesh_->vertices.size());
  mesh_->vertices.push_back(toLocal_(s.center + s.offset));
  mesh_->vertices.push_back(toLocal_(s.center - s.offset));
  const auto u = static_cast<float>(s.percent);
  mesh_->uv.push_back({u, 1.0f});
  mesh_->uv.push_back({u, 0.0f});
  if (first == 0) return;
  // Two triangles joining the previous pair (first-2, first-1) to this one.
  const int tri[6] = {first - 2, first, first - 1, first - 1, first, first + 1};
  mesh_->triangles.insert(mesh_->triangles.end(), std::begin(tri), std::end(tri));
}

void SplineMesh::Assemble() {
  mesh_->vertices.clear();
  mesh_->uv.clear();
  mesh_->triangles.clear();
  assembledAt_ = CurrentPlacement();
  assembled_ = false;
  const SplineComputer* s = spline.Get();
  if (samples_.empty() || !s || !(clipFrom_ < clipTo_)) return;
  toLocal_.Take(transform());
  // Exact pairs at both clip ends, the stored samples strictly between.
  const Spline& curve = s->spline();
  AddPair(SampleAt(curve, clipFrom_));
  const double steps = static_cast<double>(samples_.size() - 1);
  // With 32 steps and clipFrom 0.3 the walk starts at sample 9 (0.28125), which the test below
  // skips, so sample 10 (0.3125) is the first added.
  auto i = static_cast<std::size_t>(std::floor(clipFrom_ * steps));
  for (; i < samples_.size() && samples_[i].percent < clipTo_; ++i)
    if (samples_[i].percent > clipFrom_) AddPair(samples_[i]);
  AddPair(SampleAt(curve, clipTo_));
  assembled_ = true;
  assembledFrom_ = clipFrom_;
  assembledTo_ = clipTo_;
  nextSample_ = i;
}

bool SplineMesh::CanExtend(const ToLocal& now) const {
  // Vertices already written stay right only while every link of the parent chain is unchanged.
  // The size checks make sure Extend has two pairs and their two triangles to cut from, since
  // other holders share the mesh.
  return assembled_ && clipFrom_ == assembledFrom_ && clipTo_ >= assembledTo_ && spline.Get() &&
         mesh_->vertices.size() >= 4 && mesh_->uv.size() == mesh_->vertices.size() && mesh_->triangles.size() >= 6 &&
         now.links == toLocal_.links;
}

void SplineMesh::Extend() {
  if (clipTo_ == assembledTo_) return;  // the mesh already ends here
  // The old end pair and the two triangles reaching it give way (the mesh holds at least the
  // two end pairs).
  mesh_->vertices.resize(mesh_->vertices.size() - 2);
  mesh_->uv.resize(mesh_->uv.size() - 2);
  mesh_->triangles.resize(mesh_->triangles.size() - 6);
  // With 32 steps, a clip end of 0.5 left `nextSample_` at 16; moving it to 0.6 adds samples 16 to
  // 19, then the exact pair at 0.6.
  std::size_t i = nextSample_;
  for (; i < samples_.size() && samples_[i].percent < clipTo_; ++i)
    if (samples_[i].percent > clipFrom_) AddPair(samples_[i]);
  AddPair(SampleAt(spline.Get()->spline(), clipTo_));
  assembledTo_ = clipTo_;
  nextSample_ = i;
}

}  // namespace spline
