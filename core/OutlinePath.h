#pragma once
// One outline of a character: a spline path with its visible stroke, optional dots shown while
// it is current, an optional mark shown when it is finished, and an optional camera point and
// zoom used while it is traced.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Vector.h"
#include "paint/PaintableMesh.h"
#include "spline/SplineComputer.h"
#include "spline/SplineMesh.h"

class OutlinePath : public engine::Component {
 public:
  // Set by the content loader.
  engine::Ref<engine::GameObject> cameraMovePoint;
  engine::Ref<engine::GameObject> Dots;
  engine::Ref<engine::GameObject> Emoji;
  engine::Event<> onComplete;
  float orthographicSize = 0.0f;                // zoom-in (size subtracted) when enabled; 0 or less: none
  engine::Ref<paint::PaintableMesh> paintable;  // not used
  engine::Ref<spline::SplineComputer> sComputer;
  engine::Ref<spline::SplineMesh> splineMesh;

  // Where the pen glides after the end of the outline: (L + D) / 2, with L the last control
  // point and D the unit direction of the last piece (zero when that piece is degenerate).
  engine::Vector3 endingPoint() const;
  // The start marker's point: control point 0.
  engine::Vector3 StartPoint() const;
  // The end marker's point: control point 0 for a closed outline, else the last one.
  engine::Vector3 EndPoint() const;
  void SetActiveDots(bool value);
  void ActivateEmoji();

  void OnEnable() override;
  const char* TypeName() const override { return "OutlinePath"; }
};
