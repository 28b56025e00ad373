#pragma once
// The painting phase: the character's regions are painted one at a time, in order. While the
// finger is on the swipe pad the pen moves by the pad's drag, kept inside the current region's
// mesh, tilts towards the motion, and hands its position to the brush stroke sampler.

#include <memory>
#include <vector>

#include "core/DrawingBase.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Renderers.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

class PaintArea;
class PenControl;

class PaintColors : public DrawingBase {
 public:
  engine::Ref<engine::GameObject> AudioObj;                // the pen's looping painting sound (set at load)
  int currentIndex = 0;                                    // not used
  int index = -1;                                          // current region; -1 before the first
  std::vector<engine::Ref<PaintArea>> PaintAreas;          // painting order (set by the content loader)
  engine::Ref<engine::Transform> pen;                      // the pen object (set at load)
  std::vector<engine::Ref<PaintArea>> autoFillPaintAreas;  // tinted when the outlines are done

  // The region at `index`, or the first region when `index` is outside; when in range and this
  // object is active, publishes the region's threshold to the level manager.
  PaintArea* SelectedArea();
  // The current region is the last one.
  bool hasCompleted() const;

  // Closes every region, takes the pen controller and opens the first region.
  void Initilize() override;
  // The first half of Initilize: closes every region and takes the pen controller, opening none
  // (a resumed level opens its region itself).
  void PrepareRegions();
  // Steers the pen inside the open region while a finger is down, then samples the stroke.
  void DoUpdate() override;
  // Closes the current region (not for a mural) and opens the next one.
  virtual void LoadArea();
  // Closing half of a palette-driven region change.
  void DisableCompletedItems();
  // Opening half of a palette-driven region change.
  void ResetPen();
  // Fills the whole current region with the selected colour.
  void FillColor();
  // Tints region areaId with its first colour (nothing when out of range or colourless).
  void AutoFill(int areaId);
  // Tints every region of autoFillPaintAreas with its first colour (a colourless one is logged).
  void AutoFillPaintAreas();

  // Region-local geometry of the painter; public so its rules can be tested directly.
  // Barycentric test that ignores the distance from the plane; the edge v1-v2 is outside.
  static bool IsPointInTriangle(engine::Vector3 p, engine::Vector3 v0, engine::Vector3 v1, engine::Vector3 v2);
  // The point of the triangle nearest to p.
  static engine::Vector3 ClosestPointOnTriangle(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b,
                                                engine::Vector3 c);
  // Uses the cached mesh of the current region.
  bool IsPointInsideMesh(engine::Vector3 localPoint) const;
  // The nearest point of the mesh to the target; the pen position when there are no triangles.
  engine::Vector3 GetClosestPointInsideMesh(engine::Vector3 targetPosition, engine::Vector3 penPosition) const;
  // Caches the selected region's mesh data and transform.
  void CacheMeshData();

  // Takes back the last stroke (press to release, with the bloom it left) in the region being
  // painted; false when it has none left. A finished region is final.
  bool UndoStroke();
  // The region being painted has a stroke to take back.
  bool CanUndo();

  const char* TypeName() const override { return "PaintColors"; }

 private:
  void OpenSelectedArea(bool withIndication);
  bool IsMural() const;

  float adjustDistance = 0.0f;  // not used
  engine::Ref<PenControl> Controller;
  float defaultYOffset = 0.0f;
  bool isHit = false;  // not used
  engine::Vector3 targetPosition{};
  std::shared_ptr<engine::Mesh> cachedMesh;
  std::vector<engine::Vector3> cachedVertices;
  std::vector<int> cachedTriangles;
  engine::Bounds cachedBounds{};
  engine::Ref<engine::Transform> meshTransform;
  int frameCounter = 0;              // not used
  bool strokeOpen_ = false;          // the finger has been down since the current stroke began
  float timeSinceLastUpdate = 0.0f;  // not used
};
