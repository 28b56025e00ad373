/*
 * Turns a mesh into numbered points and steers a pen through them one goal at a time. Build lays
 * the points, links adjacent ones and sizes the passed flags, in that order, because each step
 * relies on the indices of the one before. NextGoal is then called repeatedly with the pen's
 * position: it marks what the pen has reached, advances along the current path and searches for a
 * new one when that path is used up or stalls. An index means the same point in the positions,
 * neighbour lists, flags and path.
 */
#include "app/PaintPathPlanner.h"

#include <algorithm>

#include "core/PaintColors.h"
#include "engine/Camera.h"
#include "engine/Renderers.h"
#include "engine/Transform.h"

namespace {

using engine::Vector3;

// Grid spacing in world units: about one brush width.
constexpr float kGridStep = 0.08f;
// A point counts as passed once the pen's tip is this close to it (world units).
constexpr float kPassedRadius = 0.05f;
// Frames the pen may take to reach the path's next point before the bot gives up on it.
constexpr int kFramesBeforeGivingUp = 90;

// Tests the triangles one by one and stops at the first hit, so a point outside costs a full scan.
// An incomplete triple at the end of the index list is ignored.
bool Inside(const engine::Mesh& mesh, Vector3 p) {
  for (std::size_t k = 0; k + 2 < mesh.triangles.size(); k += 3) {
    const auto v = [&](std::size_t i) { return mesh.vertices[static_cast<std::size_t>(mesh.triangles[k + i])]; };
    if (PaintColors::IsPointInTriangle(p, v(0), v(1), v(2))) return true;
  }
  return false;
}

// Depth is dropped so that a pen held in front of the region still reaches its points. Squared
// distances are enough for comparing and save the root.
float FlatSqrDistance(Vector3 a, Vector3 b) {
  Vector3 d = a - b;
  d.z = 0.0f;
  return d.SqrMagnitude();
}

}  // namespace

void PaintPathPlanner::Clear() {
  targets_.clear();
  neighbours_.clear();
  done_.clear();
  path_.clear();
}

void PaintPathPlanner::Build(const engine::Mesh& mesh, const engine::Transform& transform) {
  Clear();
  const engine::Bounds b = mesh.LocalBounds();
  Grid grid;
  grid.left = b.min().x;
  grid.bottom = b.min().y;
  // The extra column covers the remainder that the cast cuts off: a width of 0.30 gives 3.75, cut
  // to 3, plus 1 makes 4, with centres at 0.04, 0.12, 0.20 and 0.28 from the left.
  grid.cols = std::max(1, static_cast<int>((b.max().x - b.min().x) / kGridStep) + 1);
  grid.rows = std::max(1, static_cast<int>((b.max().y - b.min().y) / kGridStep) + 1);
  grid.cell.assign(static_cast<std::size_t>(grid.cols) * static_cast<std::size_t>(grid.rows), -1);
  LayPoints(mesh, transform, grid);
  LinkNeighbours(grid);
  done_.assign(targets_.size(), false);
}

void PaintPathPlanner::LayPoints(const engine::Mesh& mesh, const engine::Transform& transform, Grid& grid) {
  for (int r = 0; r < grid.rows; ++r)
    for (int c = 0; c < grid.cols; ++c) {
      const Vector3 p{grid.left + kGridStep * (static_cast<float>(c) + 0.5f),
                      grid.bottom + kGridStep * (static_cast<float>(r) + 0.5f), 0.0f};
      if (!Inside(mesh, p)) continue;
      // The current size is the index the point is about to get, so this has to precede the
      // push_back.
      grid.Cell(r, c) = static_cast<int>(targets_.size());
      targets_.push_back(transform.TransformPoint(p));
    }
}

void PaintPathPlanner::LinkNeighbours(const Grid& grid) {
  neighbours_.resize(targets_.size());
  for (int r = 0; r < grid.rows; ++r)
    for (int c = 0; c < grid.cols; ++c) {
      const int i = grid.At(r, c);
      if (i < 0) continue;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          const int rr = r + dr, cc = c + dc;
          // Diagonal cells count as neighbours, so a point has at most eight, fewer at the grid's
          // edge.
          if ((dr == 0 && dc == 0) || rr < 0 || cc < 0 || rr >= grid.rows || cc >= grid.cols) continue;
          const int j = grid.At(rr, cc);
          if (j >= 0) neighbours_[static_cast<std::size_t>(i)].push_back(j);
        }
    }
}

void PaintPathPlanner::MarkPassed(Vector3 penPos) {
  for (std::size_t i = 0; i < targets_.size(); ++i)
    if (FlatSqrDistance(targets_[i], penPos) < kPassedRadius * kPassedRadius) done_[i] = true;
}

std::optional<Vector3> PaintPathPlanner::NextGoal(Vector3 penPos) {
  MarkPassed(penPos);
  // The last point stays even when passed; the test below takes that as the sign that the path is
  // finished.
  while (!path_.empty() && done_[static_cast<std::size_t>(path_.front())] && path_.size() > 1) {
    path_.erase(path_.begin());
    framesOnStep_ = 0;
  }
  // The counter goes up only while an unpassed point is being steered to. The call that raises it
  // to 91 marks that point as passed, so the new search does not choose it as its goal.
  if (path_.empty() || (path_.size() == 1 && done_[static_cast<std::size_t>(path_.front())]) ||
      ++framesOnStep_ > kFramesBeforeGivingUp) {
    if (framesOnStep_ > kFramesBeforeGivingUp && !path_.empty())
      done_[static_cast<std::size_t>(path_.front())] = true;  // give up on it
    framesOnStep_ = 0;
    PlanPath(penPos);
    if (path_.empty()) return std::nullopt;
  }
  return targets_[static_cast<std::size_t>(path_.front())];
}

int PaintPathPlanner::NearestPoint(Vector3 p) const {
  int best = -1;
  float bestD = 1e30f;
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    const float d = FlatSqrDistance(targets_[i], p);
    // Strictly less, so the lower index wins a tie. Passed points count too, since the pen often
    // stands on one.
    if (d < bestD) {
      bestD = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Breadth-first over the grid from the point under the pen to the nearest one not yet passed.
void PaintPathPlanner::PlanPath(Vector3 penPos) {
  path_.clear();
  const int start = NearestPoint(penPos);
  if (start < 0) return;
  // Holds the point each one was reached from; -2 is not yet seen and -1 is the start, where the
  // walk back ends.
  std::vector<int> from(targets_.size(), -2);
  std::vector<int> queue{start};
  from[static_cast<std::size_t>(start)] = -1;
  int goal = -1;
  // Indexing instead of iterators, because push_back inside the loop may move the queue's storage.
  for (std::size_t q = 0; q < queue.size() && goal < 0; ++q) {
    const int i = queue[q];
    if (!done_[static_cast<std::size_t>(i)]) {
      goal = i;
      break;
    }
    for (int j : neighbours_[static_cast<std::size_t>(i)]) {
      if (from[static_cast<std::size_t>(j)] != -2) continue;
      from[static_cast<std::size_t>(j)] = i;
      queue.push_back(j);
    }
  }
  if (goal < 0) {
    // Nothing reachable is left: start another pass over the whole region.
    std::fill(done_.begin(), done_.end(), false);
    // The path stays empty, so NextGoal returns nothing this time and the next call plans with the
    // cleared flags.
    return;
  }
  // Follows the links from goal to start, which gives the path backwards, hence the reverse.
  for (int i = goal; i >= 0; i = from[static_cast<std::size_t>(i)]) path_.push_back(i);
  std::reverse(path_.begin(), path_.end());
}
