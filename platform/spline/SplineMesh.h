#pragma once
// A stroke of constant width drawn along a spline: a triangle strip in the XY plane (the
// cameras look along +z), written into a Mesh shown by the MeshRenderer on the same object
// (created in Awake if missing). Only the part between clipFrom and clipTo (percents of the arc
// length) is in the mesh, so moving clipTo forward draws the traced part of an outline.
//
// The stroke is sampled at equal arc-length steps when the spline, size or sampling changes;
// a clip change only re-assembles the mesh from those samples into buffers that keep their
// capacity, and a clip end that only moves forward (a stroke being traced) appends the samples
// it passed and moves the end pair, so calling SetClipRange every frame costs the same however
// long the stroke already is. The spline is in world space and the
// vertices are in the object's local space: the stroke stays on the curve if the object moves.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Renderers.h"
#include "engine/Vector.h"
#include "spline/SplineComputer.h"

namespace spline {

class SplineMesh : public engine::Component {
 public:
  SplineMesh();

  // The spline drawn; Awake takes the SplineComputer of this object when none was set.
  engine::Ref<SplineComputer> spline;
  // Stroke width in world units.
  float size = 0.1f;
  // Samples per spline piece (between two control points); more is smoother at bends.
  int samplesPerSegment = 8;

  double clipFrom() const { return clipFrom_; }
  double clipTo() const { return clipTo_; }
  // Keeps only the stroke between two percents (each clamped to 0..1) and rebuilds the mesh at
  // once; from >= to leaves the mesh empty.
  void SetClipRange(double from, double to);
  // Resamples the spline and rebuilds the mesh now (LateUpdate does it when something changed).
  void Rebuild();
  // The mesh written to; the same object for the component's whole life.
  const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

  void Awake() override;
  void LateUpdate() override;
  const char* TypeName() const override { return "SplineMesh"; }

 private:
  struct Sample {
    double percent;
    engine::Vector3 center;  // world
    engine::Vector3 offset;  // world, half the width across the stroke
  };
  struct Placement {
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 scale;
    bool operator==(const Placement&) const = default;
  };

  // World to this object's local space, the chain's links taken once (root first) and applied
  // as Transform::InverseTransformPoint applies them, so the points come out the same.
  struct ToLocal {
    struct Link {
      engine::Vector3 position;
      engine::Quaternion inverseRotation;
      engine::Vector3 scale;
      bool operator==(const Link&) const = default;
    };
    std::vector<Link> links;
    void Take(const engine::Transform& t);
    engine::Vector3 operator()(engine::Vector3 world) const;
  };

  bool IsSampleStale() const;
  Placement CurrentPlacement() const;
  void Resample();
  void Assemble();
  // The clip end moved forward from the assembled one, nothing else changed: the end pair is
  // replaced by the samples passed and the new end pair.
  void Extend();
  bool CanExtend(const ToLocal& now) const;
  Sample SampleAt(const Spline& curve, double percent) const;
  void AddPair(const Sample& s);

  std::shared_ptr<engine::Mesh> mesh_;
  std::vector<Sample> samples_;
  double clipFrom_ = 0.0;
  double clipTo_ = 1.0;
  std::uint64_t sampledRevision_ = 0;
  float sampledSize_ = 0.0f;
  int sampledPerSegment_ = 0;
  Placement assembledAt_{};
  // What the mesh holds: the clip range it was assembled for (valid only while `assembled_`),
  // and the first stored sample not yet in it.
  bool assembled_ = false;
  double assembledFrom_ = 0.0, assembledTo_ = 0.0;
  std::size_t nextSample_ = 0;
  ToLocal toLocal_;  // the chain the mesh's points were computed with
  ToLocal current_;  // this frame's, kept for its storage
};

// The same component under the name the drawing code also uses for it.
using StrokeMesh = SplineMesh;

}  // namespace spline
