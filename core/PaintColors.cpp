/*
 * Runs the painting of a character region by region: it opens a region, glides the pen to it, then
 * moves the pen with the player's stroke while holding it inside the region's mesh. The index
 * names the current region, and the cached mesh data and transform bound the pen, so after a
 * change of index OpenSelectedArea has to run before the pen is steered again. Each frame DoUpdate
 * places the pen first and then drives the sampler. Undo and fill act on the current region, while
 * the auto-fill methods tint regions without a stroke.
 */
#include "core/PaintColors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/CalculatorHit.h"
#include "core/Character.h"
#include "core/LevelContext.h"
#include "core/PaintArea.h"
#include "core/PenAnimation.h"
#include "core/PenControl.h"
#include "core/ServiceManager.h"
#include "core/UIManager.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/ParticleSystem.h"
#include "engine/Quaternion.h"
#include "state/Constants.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// Moves below this distance steer the pen without turning it: a still finger must not jitter the tilt.
constexpr float kMinTiltMove = 0.001f;
// The pen leans at most this far towards its motion, and turns towards it this much per frame.
constexpr float kMaxTilt = 12.0f;
constexpr float kTiltFactor = 0.03f;

// Normalised linear interpolation along the shorter arc (cheap, and smooth enough for a small tilt).
Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
  // A quaternion and its negation are the same rotation; flipping the sign when the dot product is
  // negative makes the blend take the shorter way round.
  if (Quaternion::Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  const Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  return q.Normalized();
}

// Points into the current UI manager, so the result is for immediate use. It is null while there
// is no UI manager.
const engine::Color* SelectedColor() {
  UIManager* ui = ServiceManager::CurrentUIManager();
  return ui ? &ui->selectedColor : nullptr;
}

// Tints a region with one colour without painting it. The paintable keeps the tint as its base
// colour, so the region's own first-frame look update cannot undo it.
void Tint(PaintArea& area, engine::Color color) {
  if (paint::PaintableMesh* p = area.paintable.Get(); p && !p->HasTexture()) p->SetBaseColor(color);
  // A region tinted before its first frame has not cached its renderer yet, so it is looked up on
  // the object instead.
  engine::MeshRenderer* renderer = area.meshRenderer.Get();
  if (!renderer) renderer = area.gameObject().GetComponent<engine::MeshRenderer>();
  if (renderer) renderer->materialColor = color;
}

}  // namespace

// An index outside the list falls back to the first region. Callers that must not act on that
// fallback test the index themselves, as CanUndo and OpenSelectedArea do.
PaintArea* PaintColors::SelectedArea() {
  const int count = static_cast<int>(PaintAreas.size());
  if (index >= 0 && index < count) {
    PaintArea* area = PaintAreas[static_cast<std::size_t>(index)].Get();
    // Selecting a region also publishes its ratio to the level, but only while this phase's object
    // is active, so a query from an inactive phase leaves the level's value alone.
    if (area && gameObject().activeInHierarchy()) {
      if (LevelContext* level = ServiceManager::CurrentLevel()) level->maxRatio = area->maxRatio;
    }
    return area;
  }
  return PaintAreas.empty() ? nullptr : PaintAreas.front().Get();
}

// True as soon as the last region is the current one, not when it has been painted: with four
// regions, from index 3 on. An empty list gives true from index -1 on.
bool PaintColors::hasCompleted() const { return index >= static_cast<int>(PaintAreas.size()) - 1; }

// The order is fixed: PrepareRegions fetches the Controller that LoadArea needs to colour the ink
// and move the pen.
void PaintColors::Initilize() {
  PrepareRegions();
  LoadArea();
}

void PaintColors::PrepareRegions() {
  // Every region starts closed, so that only the one opened afterwards has its collider and
  // paintable switched on.
  for (const auto& ref : PaintAreas) {
    PaintArea* area = ref.Get();
    if (!area) continue;
    area->SetActiveCollider(false);
    area->SetActiveIndicator(false);
    if (area->paintable) area->paintable->SetEnabled(false);
  }
  defaultYOffset = transform().position().y;
  LevelContext* level = ServiceManager::CurrentLevel();
  Controller = level ? level->PenController : engine::Ref<PenControl>();
  engine::Input::SetMultiTouchEnabled(false);
  if (const engine::Color* c = SelectedColor(); c && Controller && Controller->penParticle)
    Controller->penParticle->startColor = *c;
}

bool PaintColors::IsMural() const {
  LevelContext* level = ServiceManager::CurrentLevel();
  // The level's character decides when there is one; the parent lookup serves a phase whose level
  // or character is not set yet.
  if (Character* c = level ? level->currentCharacter.Get() : nullptr) return c->isMural;
  const Character* parent = gameObject().GetComponentInParent<Character>();
  return parent && parent->isMural;
}

// Closes the current region and steps to the next. The closing has to come before the increment,
// since SelectedArea goes by index. A mural skips both and opens the region the index already
// names.
void PaintColors::LoadArea() {
  if (!IsMural()) {
    if (PaintArea* done = SelectedArea()) {
      if (done->paintable) done->paintable->SetEnabled(false);
      done->onComplete.Invoke();
      done->SetActiveCollider(false);
    }
    if (const engine::Color* c = SelectedColor(); c && Controller && Controller->penParticle)
      Controller->penParticle->startColor = *c;
    ++index;
  }
  OpenSelectedArea(true);
}

// Closes and steps like LoadArea, but the next region gets only its hint. Its collider, its
// paintable and the pen's glide wait until OpenSelectedArea runs, for example through ResetPen.
void PaintColors::DisableCompletedItems() {
  if (PaintArea* done = SelectedArea()) {
    if (done->paintable) done->paintable->SetEnabled(false);
    done->onComplete.Invoke();
    done->SetActiveCollider(false);
  }
  ++index;
  if (PaintArea* next = SelectedArea()) next->SetActiveIndicator(true);
}

void PaintColors::ResetPen() {
  if (const engine::Color* c = SelectedColor(); c && Controller && Controller->penParticle)
    Controller->penParticle->startColor = *c;
  OpenSelectedArea(false);
}

void PaintColors::OpenSelectedArea(bool withIndication) {
  // Needed because SelectedArea would answer an index past the end with the first region, which
  // would then be reopened after the last one.
  if (index >= static_cast<int>(PaintAreas.size())) return;
  CacheMeshData();
  PaintArea* area = SelectedArea();
  if (!area) return;
  if (area->paintable) area->paintable->SetEnabled(true);
  area->gameObject().SetActive(true);
  area->SetActiveCollider(true);
  if (withIndication) area->SetActiveIndicator(true);
  PenAnimation* motion = Controller ? Controller->Animations.Get() : nullptr;
  // Without a pen animation the region is open all the same, but the pen stays where it is.
  if (!motion) return;
  // Reveal and glide start together; both end with the pen free to paint.
  motion->RevealPen(true);
  motion->MovePen(area->MidPoint ? area->MidPoint->position() : area->transform().position());
}

void PaintColors::CacheMeshData() {
  PaintArea* area = SelectedArea();
  if (!area) return;
  // The region caches its collider mesh on its first frame; a region opened before that frame
  // still has it on its collider.
  std::shared_ptr<engine::Mesh> m = area->mesh;
  if (!m && area->Collider) m = area->Collider->sharedMesh;
  if (m) {
    cachedMesh = m;
    cachedVertices = m->vertices;
    cachedTriangles = m->triangles;
    cachedBounds = m->LocalBounds();
  }
  // The cached vertices and bounds are in the region's local space; DoUpdate uses this transform
  // to convert the pen's position there and back.
  meshTransform = &area->transform();
}

void PaintColors::DoUpdate() {
  PenControl* control = Controller.Get();
  if (!control) return;
  engine::GameObject* ink = control->penParticle ? &control->penParticle->gameObject() : nullptr;
  engine::GameObject* sound = AudioObj.Get();
  CalculatorHit* sampler = control->SmoothPaint.Get();

  // While the pen glides, its ink and sound are off and the return skips KeepPainting, so the
  // sampler is not driven along the way.
  if (control->Animations && control->Animations->isMoving) {
    if (ink) ink->SetActive(false);
    if (sound) sound->SetActive(false);
    if (sampler) sampler->ResetHitPoint();
    return;
  }

  const core::SwipeStroke stroke = ServiceManager::CurrentStroke();
  if (stroke.Pressed && pen) {
    PaintArea* area = SelectedArea();
    if (area) area->SetActiveIndicator(false);
    // Every change from this press until the next belongs to one stroke, the bloom after the
    // release included.
    if (!strokeOpen_ && area && area->paintable) area->paintable->BeginStroke();
    // Stays set while the press lasts, so a press held for 30 frames calls BeginStroke once. That
    // call comes before KeepPainting at the end of this frame, so the first paint already belongs
    // to the new stroke.
    strokeOpen_ = true;
    const Vector3 penPosition = pen->position();
    // The stroke's output is an offset added to the pen's own position, not a place on the screen,
    // so the pen need not sit under the finger.
    targetPosition = penPosition + Vector3{stroke.Output.x, stroke.Output.y, 0.0f};
    Vector3 next = targetPosition;
    if (engine::Transform* space = meshTransform.Get()) {
      // The inside test runs in mesh space. A target outside is replaced by the nearest point of
      // the mesh, so the pen slides along the border instead of stopping there.
      Vector3 local = space->InverseTransformPoint(targetPosition);
      if (!IsPointInsideMesh(local))
        local = GetClosestPointInsideMesh(local, space->InverseTransformPoint(penPosition));
      next = space->TransformPoint(local);
    }
    if (Vector3::Distance(penPosition, next) > kMinTiltMove) {
      const float degrees = std::atan2(next.y - penPosition.y, next.x - penPosition.x) * engine::Mathf::Rad2Deg;
      // The direction spans -180 to 180 degrees and is cut to the tilt limit: a move straight up
      // (90) leans 12, one to the right (0) leans not at all, one straight down (-90) leans -12.
      const float angle = std::clamp(degrees, -kMaxTilt, kMaxTilt);
      // Closes about 3 percent of the remaining angle per frame: from 0 towards 12 degrees,
      // roughly 0.36 on the first frame and less on each later one.
      pen->SetRotation(Nlerp(pen->rotation(), Quaternion::Euler(0.0f, 0.0f, angle), kTiltFactor));
    }
    pen->SetPosition(next);
    if (Constants::SfxState() && sound) sound->SetActive(true);
    if (ink) ink->SetActive(true);
  } else {
    strokeOpen_ = false;
    if (sound) sound->SetActive(false);
    if (ink) ink->SetActive(false);
  }

  // Runs on released frames too, so that paint still blooming can go on after the finger lifts. It
  // comes last because the pen must already be at its new place.
  if (sampler) sampler->KeepPainting();
}

// The index test keeps SelectedArea's fallback from offering the first region's strokes before any
// region is open.
bool PaintColors::CanUndo() {
  PaintArea* area = index >= 0 ? SelectedArea() : nullptr;
  return area && area->paintable && area->paintable->UndoableStrokes() > 0;
}

bool PaintColors::UndoStroke() {
  PaintArea* area = index >= 0 ? SelectedArea() : nullptr;
  if (!area || !area->paintable) return false;
  // Points still blooming would paint the stroke back in.
  if (PenControl* control = Controller.Get(); control && control->SmoothPaint) control->SmoothPaint->InstantPaint();
  return area->paintable->UndoStroke();
}

void PaintColors::FillColor() {
  PaintArea* area = SelectedArea();
  const engine::Color* c = SelectedColor();
  if (!area || !c || !area->paintFill || !area->paintable) return;
  // The tool carries its own colour, so it has to be set before Apply.
  area->paintFill->color = *c;
  // A filled region stays filled: strokes still blooming, or laid before the region closes,
  // would otherwise rebuild the texture the fill just freed and keep it for the whole level.
  if (area->paintFill->Apply(*area->paintable)) area->paintable->SetPaintable(false);
}

void PaintColors::AutoFill(int areaId) {
  if (areaId < 0 || areaId >= static_cast<int>(PaintAreas.size())) return;
  PaintArea* area = PaintAreas[static_cast<std::size_t>(areaId)].Get();
  if (!area || area->colors.empty()) return;
  // Takes the first colour in the list's present order, which the region shuffles on its first
  // frame.
  Tint(*area, area->colors.front());
}

// Works on its own list, apart from the regions the player paints. One without colours is logged
// and skipped, and the rest are still tinted.
void PaintColors::AutoFillPaintAreas() {
  for (const auto& ref : autoFillPaintAreas) {
    PaintArea* area = ref.Get();
    if (!area) continue;
    if (area->colors.empty()) {
      engine::Log::Error("PaintColors: auto-fill region '" + area->name() + "' has no colour; left as it is");
      continue;
    }
    Tint(*area, area->colors.front());
  }
}

// Solves for the weights u of v1 and v of v2. The point's distance from the triangle's plane plays
// no part. The two edges at v0 count as inside and the opposite one does not: with corners (0,0),
// (1,0), (0,1), the point (0.25,0.25) gives u = v = 0.25 and is inside, while (0.5,0.5) sums to 1
// and is outside.
bool PaintColors::IsPointInTriangle(Vector3 p, Vector3 v0, Vector3 v1, Vector3 v2) {
  const Vector3 a = v1 - v0;
  const Vector3 b = v2 - v0;
  const Vector3 q = p - v0;
  const float d00 = Vector3::Dot(a, a);
  const float d01 = Vector3::Dot(a, b);
  const float d02 = Vector3::Dot(a, q);
  const float d11 = Vector3::Dot(b, b);
  const float d12 = Vector3::Dot(b, q);
  // A degenerate triangle makes these non-numbers, which fail every comparison below.
  const float inv = 1.0f / (d00 * d11 - d01 * d01);
  const float u = (d11 * d02 - d01 * d12) * inv;
  if (!(u >= 0.0f)) return false;
  const float v = (d00 * d12 - d01 * d02) * inv;
  return v >= 0.0f && u + v < 1.0f;
}

// Finds which part of the triangle is nearest: corners and edges are tried in turn, and the face
// is what remains. The d values are dot products of the edges ab and ac with the vectors from each
// corner to p; their signs tell beside which part p lies.
Vector3 PaintColors::ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
  const Vector3 ab = b - a;
  const Vector3 ac = c - a;
  const Vector3 ap = p - a;
  const float d1 = Vector3::Dot(ab, ap);
  const float d2 = Vector3::Dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;

  const Vector3 bp = p - b;
  const float d3 = Vector3::Dot(ab, bp);
  const float d4 = Vector3::Dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;

  const float vc = d1 * d4 - d3 * d2;
  // Nearest to edge ab. For a (0,0), b (4,0), c (0,4) and p (2,-1), d1 is 8 and d3 is -8, so the
  // fraction is 0.5 and the result (2,0).
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));

  const Vector3 cp = p - c;
  const float d5 = Vector3::Dot(ab, cp);
  const float d6 = Vector3::Dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;

  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));

  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));

  // p projects into the face, and the three areas become weights that sum to 1. In the triangle
  // above, p (1,1) gives va 128, vb 64 and vc 64, so both edges count 0.25 and the point maps to
  // itself.
  const float s = 1.0f / (va + vb + vc);
  return a + ab * (vb * s) + ac * (vc * s);
}

bool PaintColors::IsPointInsideMesh(Vector3 p) const {
  const Vector3 lo = cachedBounds.min();
  const Vector3 hi = cachedBounds.max();
  // Rejects distant points before the triangle loop. The z test matters as well: IsPointInTriangle
  // ignores height, so a point off a flat mesh is turned away here.
  if (p.x < lo.x || p.y < lo.y || p.z < lo.z || p.x > hi.x || p.y > hi.y || p.z > hi.z) return false;
  const std::size_t vertexCount = cachedVertices.size();
  // The k + 2 bound leaves out an incomplete last triple: seven indices give two triangles.
  for (std::size_t k = 0; k + 2 < cachedTriangles.size(); k += 3) {
    const auto i0 = static_cast<std::size_t>(cachedTriangles[k]);
    const auto i1 = static_cast<std::size_t>(cachedTriangles[k + 1]);
    const auto i2 = static_cast<std::size_t>(cachedTriangles[k + 2]);
    if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;  // also negative indices
    if (IsPointInTriangle(p, cachedVertices[i0], cachedVertices[i1], cachedVertices[i2])) return true;
  }
  return false;
}

Vector3 PaintColors::GetClosestPointInsideMesh(Vector3 target, Vector3 penPosition) const {
  float best = std::numeric_limits<float>::max();
  // With no usable triangle the pen's own position is returned, so the pen stays put.
  Vector3 result = penPosition;
  const std::size_t vertexCount = cachedVertices.size();
  for (std::size_t k = 0; k + 2 < cachedTriangles.size(); k += 3) {
    const auto i0 = static_cast<std::size_t>(cachedTriangles[k]);
    const auto i1 = static_cast<std::size_t>(cachedTriangles[k + 1]);
    const auto i2 = static_cast<std::size_t>(cachedTriangles[k + 2]);
    if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
    const Vector3 c = ClosestPointOnTriangle(target, cachedVertices[i0], cachedVertices[i1], cachedVertices[i2]);
    // Squared distances order the candidates just as true ones would, without a square root per
    // triangle.
    const float d = (target - c).SqrMagnitude();
    if (best > d) {  // strict: the first of equally near triangles wins
      best = d;
      result = c;
    }
  }
  return result;
}
