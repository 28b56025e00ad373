#pragma once
// The autoplay bot's way over a region it paints: the region as a grid of points one brush
// width apart, which of them the pen has passed over, and the way over the grid from the pen to
// the nearest point still left, so the pen goes round the gaps of a concave region instead of
// pressing against its border. When nothing reachable is left, a new pass over the whole region
// begins.

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/Vector.h"

namespace engine {
struct Mesh;
class Transform;
}  // namespace engine

class PaintPathPlanner {
 public:
  // Lays the grid over `mesh` (in the local space of `transform`) and forgets the way so far.
  void Build(const engine::Mesh& mesh, const engine::Transform& transform);
  // No region: no grid.
  void Clear();
  bool empty() const { return targets_.empty(); }
  // Marks the points under the pen as passed and returns the point to steer to next; nothing when
  // there is no way this frame (a new pass begins, or the pen stands off the grid).
  std::optional<engine::Vector3> NextGoal(engine::Vector3 penPos);

 private:
  // The grid's cells, row by row: the index of the point in each, or -1 outside the region.
  struct Grid {
    float left = 0.0f;  // local position of the first cell's corner
    float bottom = 0.0f;
    int cols = 0;
    int rows = 0;
    std::vector<int> cell;
    int& Cell(int r, int c) { return cell[Index(r, c)]; }
    int At(int r, int c) const { return cell[Index(r, c)]; }
    std::size_t Index(int r, int c) const {
      return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c);
    }
  };
  void LayPoints(const engine::Mesh& mesh, const engine::Transform& transform, Grid& grid);
  void LinkNeighbours(const Grid& grid);
  void MarkPassed(engine::Vector3 penPos);
  int NearestPoint(engine::Vector3 p) const;
  void PlanPath(engine::Vector3 penPos);

  // World positions of the grid points, their neighbours, and which the pen has passed over.
  std::vector<engine::Vector3> targets_;
  std::vector<std::vector<int>> neighbours_;
  std::vector<bool> done_;
  std::vector<int> path_;  // grid points to visit, next first
  // Frames spent steering to the path's next point; it carries over from one region to the next.
  int framesOnStep_ = 0;
};
