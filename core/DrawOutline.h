#pragma once
// The outline phase: the character's outlines are traced one after another while the finger is
// held and the pen is down; each stroke grows behind the pen; a finished outline glides the pen
// to the next start, and the last one opens the painting phase.

#include <vector>

#include "core/DrawingBase.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Vector.h"
#include "spline/SplineFollower.h"

class OutlinePath;
class PenControl;

class DrawOutline : public DrawingBase {
 public:
  engine::Ref<engine::GameObject> AudioObj;  // the pen's looping tracing sound (set at load)
  bool hasReached = false;
  int index = 0;
  engine::Ref<spline::SplineFollower> OutlineFollower;  // the pen's follower (set at load)
  engine::Ref<OutlinePath> SelectedPath;
  // The outlines in tracing order (set by the content loader).
  std::vector<engine::Ref<OutlinePath>> Outlines;

  void Initilize() override;
  void DoUpdate() override;
  // True while the pen glides to the next outline, and for good after the last one.
  bool IsPenTweening() const { return isPenTweening; }
  // Resuming a level whose outlines were all traced before: the phase goes inert and painting
  // opens as after the last outline, without reporting it again or moving the zoom; opening the
  // palette is left to the caller.
  void SkipToPainting();
  const char* TypeName() const override { return "DrawOutline"; }

 private:
  void PaintNextOutline();
  // After the last outline: back to the start framing (unless resuming), on to painting.
  void OpenPainting(bool resumed);
  void PlaceMarkers(const OutlinePath& path) const;

  engine::Ref<PenControl> Controller;
  bool DotsModified = false;
  engine::Vector3 endingPoint{};  // not used
  bool followExtra = false;
  bool isPenTweening = false;
};
