/*
 * Holds one region's paint either as a single colour or as a texture, and keeps the counter's
 * texel counts in step with it. A stamp is checked, turned into a footprint from the coverage mask
 * and the world plane, and then painted by setting channels outright or by blending. Each painting
 * path saves the old texels for undo, keeps the row runs up to date or marks them stale, passes
 * the changes to the counter and reports one dirty rectangle to the texture. The size, mask, count
 * and plane caches compare their inputs, so a mesh edited in place needs InvalidateMask. The paint
 * epoch and the last stamp are static and shared by all regions.
 */
#include "paint/PaintableMesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "paint/CoverageMask.h"
#include "paint/OpaqueFill.h"
#include "paint/TexelIndex.h"

namespace paint {

namespace {

// x / 255 rounded to nearest, exact for 0 <= x <= 255 * 255.
inline std::uint32_t Div255(std::uint32_t x) {
  // Adding 128 makes the shifts round instead of truncate: x = 127 ends at 0, while x = 128
  // becomes 256, then (256 + 1) >> 8 = 1.
  x += 128;
  return (x + (x >> 8)) >> 8;
}

bool IsFinite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

PaintableMesh::PaintableMesh() : counter_(*this) {}
// The scene's list holds raw pointers, so a region must leave it before its memory goes, even if
// OnDisable has not run.
PaintableMesh::~PaintableMesh() { StopListing(); }

engine::Rgba8 PaintableMesh::ToRgba8(engine::Color c) {
  const auto ch = [](float v) {
    // NaN passes through std::clamp unchanged, since both of its comparisons are false, so it is
    // turned into 0 before the rounding.
    const float clamped = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    return RoundByte(clamped * 255.0f);
  };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

engine::MeshRenderer* PaintableMesh::Renderer() const {
  // Looked up once and kept: a stamp asks several times, and the lookup is a cast per component.
  engine::MeshRenderer* r = renderer_.Get();
  // A renderer about to be destroyed is not handed out from the cache; the lookup below runs again
  // and may store null, in which case the next call searches again.
  if (r && !r->IsMarkedForDestruction()) return r;
  r = gameObject().GetComponent<engine::MeshRenderer>();
  renderer_ = r;
  return r;
}

int PaintableMesh::ActiveWidth() const {
  // With a texture the answer comes from the texture, so later edits to textureWidth or
  // sizingExtent cannot make the mask and the pixels disagree in size.
  if (texture_) return texture_->width();
  int w = 0, h = 0;
  SizedSize(w, h);
  return w;
}

int PaintableMesh::ActiveHeight() const {
  if (texture_) return texture_->height();
  int w = 0, h = 0;
  SizedSize(w, h);
  return h;
}

namespace {

// Local units one full UV unit spans along x (axis 0) or y (axis 1); 0 when the mesh gives none.
double UvSpan(const engine::Mesh& mesh, int axis) {
  // Positions and UVs are read in pairs, so if the two arrays differ in length the surplus entries
  // are ignored.
  const std::size_t n = std::min(mesh.vertices.size(), mesh.uv.size());
  if (n == 0) return 0.0;
  double lo = 0, hi = 0, uvLo = 0, uvHi = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double p = axis == 0 ? mesh.vertices[i].x : mesh.vertices[i].y;
    const double t = axis == 0 ? mesh.uv[i].x : mesh.uv[i].y;
    lo = i == 0 ? p : std::min(lo, p), hi = i == 0 ? p : std::max(hi, p);
    uvLo = i == 0 ? t : std::min(uvLo, t), uvHi = i == 0 ? t : std::max(uvHi, t);
  }
  // Example: x from -2 to 2 over u from 0 to 0.5 gives 4 / 0.5 = 8 local units per UV unit. When
  // all UVs are equal the division gives infinity or NaN, which the next line turns into 0.
  const double span = (hi - lo) / (uvHi - uvLo);
  return std::isfinite(span) && span > 0.0 ? span : 0.0;
}

// A set side reduced to `span` of `extent` local units, within [min(set, floor), set].
int SizedSide(int set, double span, double extent) {
  // An out-of-range size is returned as set, so that EnsureMask rejects it and logs the configured
  // number rather than a reduced one.
  if (!(span > 0.0) || set < 1 || set > PaintableMesh::kMaxTextureSize) return set;
  // Example: set 256, span 5, extent 10 gives 128. A span of 1 would give 26 and is raised to 64,
  // and a span of 20 is held at 256. A set side of 32 has both limits at 32 and stays as it is.
  const double wanted = std::ceil(static_cast<double>(set) * span / extent);
  return static_cast<int>(
      std::clamp(wanted, static_cast<double>(std::min(set, PaintableMesh::kMinSizedSide)), static_cast<double>(set)));
}

}  // namespace

void PaintableMesh::SizedSize(int& width, int& height) const {
  width = textureWidth;
  height = textureHeight;
  // Written as a negated comparison so that NaN also falls out here with the set sizes.
  if (!(sizingExtent > 0.0f) || !std::isfinite(sizingExtent)) return;
  const engine::MeshRenderer* r = Renderer();
  if (!r || !r->mesh) return;
  const SizingKey key{r->mesh.get(), textureWidth, textureHeight, sizingExtent};
  // Both spans walk all vertices, so the answer is kept until the mesh, a set size or the extent
  // changes. sizedMesh_ owns the mesh, which keeps the raw pointer in the key from matching a new
  // mesh at a reused address.
  if (key != sizedKey_ || sizedMesh_ != r->mesh) {
    sizedKey_ = key;
    sizedMesh_ = r->mesh;
    sizedWidth_ = SizedSide(textureWidth, UvSpan(*r->mesh, 0), sizingExtent);
    sizedHeight_ = SizedSide(textureHeight, UvSpan(*r->mesh, 1), sizingExtent);
  }
  width = sizedWidth_;
  height = sizedHeight_;
}

void PaintableMesh::Start() {
  started_ = true;
  ApplyLook();
}

const std::vector<PaintableMesh*>& PaintableMesh::EnabledRegions(engine::Scene& scene) {
  return scene.Local<EnabledList>().regions;
}

void PaintableMesh::OnEnable() {
  const std::shared_ptr<EnabledList> list = gameObject().scene().SharedLocal<EnabledList>();
  list->regions.push_back(this);
  // The region keeps only a weak reference, so the list can disappear with its scene and
  // StopListing then finds nothing to erase.
  listedIn_ = list;
  if (started_) PrepareMask();
}

void PaintableMesh::OnDisable() { StopListing(); }

void PaintableMesh::StopListing() {
  if (const std::shared_ptr<EnabledList> list = listedIn_.lock()) std::erase(list->regions, this);
  listedIn_.reset();
}

// Centre and radius are left out of the comparison because they decide where paint lands, not what
// it is. Stamps of red, red, blue, red advance the epoch at blue and again at the last red,
// whichever regions received them.
void PaintableMesh::NoteStamp(const SphereStamp& s) {
  const SphereStamp& l = lastStamp_;
  if (s.color == l.color && s.strength == l.strength && s.mode == l.mode && s.mask == l.mask) return;
  lastStamp_ = s;
  ++epoch_;
}

void PaintableMesh::SetPaintable(bool value) {
  if (value != paintable_) ++epoch_;
  paintable_ = value;
}

void PaintableMesh::SetBaseColor(engine::Color color) {
  baseColor_ = color;
  // Once painted, the new base colour is only stored, and it appears when ReleaseTexture runs.
  if (painted_) return;
  ++epoch_;
  ShowUniform(ToRgba8(color));
  // In single-colour form every inside texel holds the new colour: with the inside count known
  // the counts follow at once; otherwise the first read counts.
  if (countsValid_) RecountTexels();
}

void PaintableMesh::ApplyLook() {
  engine::MeshRenderer* r = Renderer();
  if (!r) return;
  if (texture_) {
    r->texture = texture_;
    r->materialColor = engine::Color::White();  // the texture carries the colours
  } else {
    r->materialColor = engine::Color::FromRGBA8(uniform_.r, uniform_.g, uniform_.b, uniform_.a);
  }
}

void PaintableMesh::ShowUniform(engine::Rgba8 color) {
  uniform_ = color;
  if (texture_) {
    engine::MeshRenderer* r = Renderer();
    // The renderer's texture is cleared only when it is this region's own; one assigned by other
    // code stays.
    if (r && r->texture == texture_) r->texture.reset();
    texture_.reset();
    // FillFromRuns builds runs only when there are none, so runs left over from the freed texture
    // would be taken as a description of the next one.
    runs_.Clear();
  }
  // Only the mask goes. insideCount_ survives, so RecountTexels can count the single colour
  // without building the mask again.
  mask_.reset();
  maskMesh_.reset();
  ApplyLook();
}

// After an in-place edit the mesh pointer is the same, so none of the caches would notice.
// Everything derived from vertices or UVs is dropped here: the mask, the sized dimensions and the
// counts. Saved strokes go too, because their counts belong to the old shape. The counts are
// rebuilt by the next RefreshCounts.
void PaintableMesh::InvalidateMask() {
  ++epoch_;
  journal_.Clear();
  mask_.reset();
  maskMesh_.reset();
  sizedKey_ = {};
  countsValid_ = false;
}

void PaintableMesh::PrepareMask() {
  engine::MeshRenderer* r = Renderer();
  const int w = ActiveWidth(), h = ActiveHeight();
  // Makes the same tests as EnsureMask, but ahead of it, so that enabling an unfinished region
  // does not write errors to the log.
  if (!r || !r->mesh || w < 1 || h < 1 || w > kMaxTextureSize || h > kMaxTextureSize) return;
  EnsureMask(r);
  RefreshCounts(r, false);
}

const CoverageMask* PaintableMesh::EnsureMask(engine::MeshRenderer* r) {
  if (!r || !r->mesh) {
    engine::Log::Error("PaintableMesh '" + name() + "': no MeshRenderer with a mesh on the object; nothing to paint");
    return nullptr;
  }
  const int w = ActiveWidth(), h = ActiveHeight();
  if (w < 1 || h < 1 || w > kMaxTextureSize || h > kMaxTextureSize) {
    engine::Log::Error("PaintableMesh '" + name() + "': texture size " + std::to_string(w) + "x" + std::to_string(h) +
                       " is outside 1.." + std::to_string(kMaxTextureSize) + "; nothing painted");
    return nullptr;
  }
  // Reuse needs the same mesh object and the same size. A pointer returned earlier is dead once
  // this test fails, because the line below replaces the mask.
  if (mask_ && maskMesh_ == r->mesh && mask_->width() == w && mask_->height() == h) return mask_.get();
  mask_ = std::make_unique<CoverageMask>(*r->mesh, w, h);
  maskMesh_ = r->mesh;
  if (mask_->skippedTriangles() > 0)
    engine::Log::Error("PaintableMesh '" + name() + "': " + std::to_string(mask_->skippedTriangles()) +
                       " triangles with vertex indices out of range were skipped");
  return mask_.get();
}

void PaintableMesh::RefreshCounts(engine::MeshRenderer* r, bool recount) {
  std::shared_ptr<const engine::Mesh> mesh = r ? r->mesh : nullptr;
  const int w = ActiveWidth(), h = ActiveHeight();
  // The counts depend on the mesh and the active size. Without a usable mesh or size the key is
  // stored all the same, with an inside count of 0, so repeated calls do no work until something
  // changes.
  const bool keyChanged = !countsValid_ || mesh != countedMesh_ || w != countedWidth_ || h != countedHeight_;
  if (keyChanged) {
    countedMesh_ = mesh;
    countedWidth_ = w;
    countedHeight_ = h;
    countsValid_ = true;
    if (!mesh || w < 1 || h < 1 || w > kMaxTextureSize || h > kMaxTextureSize) {
      insideCount_ = 0;
    } else {
      // The mask is a few runs per row and the next stamp needs it: build it rather than count alone.
      const CoverageMask* m = EnsureMask(r);
      insideCount_ = m ? m->insideCount() : 0;
    }
  }
  // A new key always forces a recount, since the old counts were taken over a different set of
  // inside texels.
  if (keyChanged || recount) RecountTexels();
}

void PaintableMesh::RecountTexels() {
  // insideCount_ has to be current before this point, which is why callers go through
  // RefreshCounts or check countsValid_ first.
  counter_.Reset(insideCount_);
  if (!texture_) {
    // Without a texture every inside texel has the colour uniform_, so one classification stands
    // for all of them and no texel is visited.
    counter_.AddUniform(uniform_, insideCount_);
    return;
  }
  const CoverageMask* m = insideCount_ > 0 ? EnsureMask(Renderer()) : nullptr;
  if (!m) return;
  // Run by run: a full recount is the same fill-free tally the opaque stamp makes.
  const engine::Rgba8* px = texture_->pixels().data();
  const auto width = static_cast<std::size_t>(texture_->width());
  const auto& ranges = counter_.ranges();
  // rowStart holds one entry more than there are rows: the runs of row y are those from
  // rowStart[y] up to, but not including, rowStart[y + 1]. Equal entries mean an empty row.
  for (int y = 0; y < m->height(); ++y)
    for (std::uint32_t k = m->rowStart()[static_cast<std::size_t>(y)];
         k < m->rowStart()[static_cast<std::size_t>(y) + 1]; ++k) {
      const CoverageMask::Run& run = m->runs()[k];
      for (int x = run.x0; x < run.x1; ++x) {
        const engine::Rgba8 t = px[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
        // The loop does not stop at a match, so a texel lying in two overlapping ranges is counted
        // for both.
        for (std::size_t i = 0; i < ranges.size(); ++i) {
          const ColorRange& c = ranges[i];
          if (t.r >= c.lo[0] && t.r <= c.hi[0] && t.g >= c.lo[1] && t.g <= c.hi[1] && t.b >= c.lo[2] &&
              t.b <= c.hi[2] && t.a >= c.lo[3] && t.a <= c.hi[3])
            ++counter_.counts_[i];
        }
      }
    }
}

bool PaintableMesh::Fill(engine::Color color) {
  if (!paintable_) return false;
  // Tested before any state changes, so a refused fill leaves the paint, the strokes and the epoch
  // as they were. A mesh is not required; without one the counts come out as 0.
  if (!Renderer()) {
    engine::Log::Error("PaintableMesh '" + name() + "': no MeshRenderer on the object; fill ignored");
    return false;
  }
  painted_ = true;
  ++epoch_;
  // Saved strokes hold rows of the texture that ShowUniform is about to free, so they cannot be
  // undone after this.
  journal_.Clear();
  ShowUniform(ToRgba8(color));
  RefreshCounts(true);
  return true;
}

void PaintableMesh::ReleaseTexture() {
  // Clearing the flag lets SetBaseColor act on the visible colour again. Unlike Fill, this runs
  // even when painting is switched off or there is no renderer.
  painted_ = false;
  ++epoch_;
  journal_.Clear();
  ShowUniform(ToRgba8(baseColor_));
  RefreshCounts(true);
}

// Walks from this transform to the root, comparing each level with the stored copy. From the first
// difference on, every remaining level is written afresh, so a single walk both detects a change
// and updates the copy.
const RegionPlane& PaintableMesh::Plane() {
  // Walking the chain to compare is a few loads per level; transforming three points through it
  // is a few dozen multiplications per level.
  bool same = !planeChain_.empty();
  std::size_t depth = 0;
  for (const engine::Transform* t = &transform(); t; t = t->parent(), ++depth) {
    const engine::Vector3 p = t->localPosition(), s = t->localScale();
    const engine::Quaternion q = t->localRotation();
    const float values[10] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z};
    // Bit for bit on purpose: any change, even -0 for 0, recomputes the plane.
    // NOLINTBEGIN(bugprone-suspicious-memory-comparison)
    if (same && (depth >= planeChain_.size() || planeChain_[depth].transform != t ||
                 std::memcmp(planeChain_[depth].values, values, sizeof values) != 0))
      same = false;
    // NOLINTEND(bugprone-suspicious-memory-comparison)
    if (!same) {
      if (depth >= planeChain_.size()) planeChain_.resize(depth + 1);
      planeChain_[depth].transform = t;
      std::memcpy(planeChain_[depth].values, values, sizeof values);
    }
  }
  // The depth test catches a chain that became shorter. With three levels stored, detaching the
  // middle one from the root leaves two that both match, yet the plane has moved.
  if (same && depth == planeChain_.size()) return plane_;
  planeChain_.resize(depth);
  const engine::Transform& t = transform();
  const engine::Vector3 o = t.TransformPoint({0.0f, 0.0f, 0.0f});
  // u and v are the world vectors of one local unit along x and y, so they carry the rotation and
  // scale of the whole chain. The origin and these two are enough because the mesh lies at local z
  // = 0.
  const engine::Vector3 u = t.TransformPoint({1.0f, 0.0f, 0.0f}) - o;
  const engine::Vector3 v = t.TransformPoint({0.0f, 1.0f, 0.0f}) - o;
  plane_ = {{o.x, o.y, o.z}, {u.x, u.y, u.z}, {v.x, v.y, v.z}};
  return plane_;
}

int PaintableMesh::Stamp(const SphereStamp& s) {
  if (!paintable_) return 0;
  if (!IsFinite(s.center) || !std::isfinite(s.radius) || !std::isfinite(s.innerRadius)) {
    engine::Log::Error("PaintableMesh '" + name() +
                       "': stamp with a non-finite centre, radius or inner radius ignored");
    return 0;
  }
  // A radius of zero or less covers nothing and is not treated as an error, so it returns without
  // a log entry.
  if (s.radius <= 0.0f) return 0;
  engine::MeshRenderer* r = Renderer();
  const CoverageMask* m = EnsureMask(r);
  if (!m) return 0;
  // Must follow EnsureMask: the mask then already matches, so the lookup inside returns the same
  // object and m stays valid for the rest of the stamp.
  RefreshCounts(r, false);
  if (m->insideCount() == 0) return 0;
  if (!footprint_.Build(Plane(), s.center, s.radius, s.innerRadius, *m)) return 0;

  if (!texture_) {
    bool hit = false;
    // The callback answers false at the first span, where the painting walks answer true to go on.
    // One covered span is enough to justify a texture, and a sphere that touches no inside texel
    // allocates none.
    footprint_.ForEachSpan(*m, [&](int, int, int) { return !(hit = true); });
    if (!hit) return 0;
    // A new texture starts as the colour the region showed, all dirty so the backend uploads it.
    texture_ = std::make_shared<engine::Texture2D>(ActiveWidth(), ActiveHeight(), uniform_);
    painted_ = true;
    ApplyLook();
  }

  // Each channel becomes (src·w + dst·(255 - w)) / 255. A channel outside the mask has w = 0;
  // alpha blending composites alpha "over" (src alpha 255 at weight alpha).
  const std::uint32_t strength = s.strength;
  std::uint32_t src[4] = {s.color.r, s.color.g, s.color.b, s.color.a};
  std::uint32_t weight[4] = {strength, strength, strength, strength};
  // With strength 128 over a texel alpha of 100 this gives (255 * 128 + 100 * 127) / 255, rounded
  // to 178.
  if (s.mode == BlendMode::AlphaBlend) src[3] = 255;
  const bool on[4] = {s.mask.r, s.mask.g, s.mask.b, s.mask.a};
  std::uint32_t add[4], keep[4];
  for (int c = 0; c < 4; ++c) {
    if (!on[c]) weight[c] = 0;
    // The parts that do not depend on the texel are computed once. Source 200 at weight 64 gives
    // add = 12800 and keep = 191, so a texel of 40 becomes (12800 + 7640) / 255 = 80. The sum
    // cannot exceed 255 * 255, the range Div255 needs, and a masked channel gets add = 0 and keep
    // = 255, which returns it exactly.
    add[c] = src[c] * weight[c];
    keep[c] = 255 - weight[c];
  }
  // Leaves before NoteStamp, so a stamp that can change nothing does not become the last stamp or
  // advance the epoch.
  if (weight[0] == 0 && weight[1] == 0 && weight[2] == 0 && weight[3] == 0) return 0;
  NoteStamp(s);
  // At full strength each channel either takes the source or keeps the texel, whatever it held.
  bool full = true;
  for (int c = 0; c < 4; ++c) full = full && (weight[c] == 0 || weight[c] == 255);
  if (full && fastFill)
    return FillFootprint(*m,
                         {static_cast<std::uint8_t>(src[0]), static_cast<std::uint8_t>(src[1]),
                          static_cast<std::uint8_t>(src[2]), static_cast<std::uint8_t>(src[3])},
                         {weight[0] != 0, weight[1] != 0, weight[2] != 0, weight[3] != 0});
  return BlendFootprint(*m, add, keep);
}

namespace {

// The texels a stamp changed, by transition: a stamp turns a few values into a few others, so
// each pair is classified once at the end, not once per piece.
class TransitionTally {
 public:
  // `flush(before, after, texels)` takes the tallied transitions.
  explicit TransitionTally(std::function<void(engine::Rgba8, engine::Rgba8, int)> flush) : flush_(std::move(flush)) {}
  // The entries still held are delivered here, so the counts are complete only once the tally has
  // gone out of scope.
  ~TransitionTally() { Flush(); }
  // A copy would flush the same entries a second time and count those texels twice.
  TransitionTally(const TransitionTally&) = delete;
  TransitionTally& operator=(const TransitionTally&) = delete;

  void Add(std::uint32_t before, std::uint32_t after, int texels) {
    // Mostly the same transition as the piece before.
    if (used_ > 0 && entries_[last_].before == before && entries_[last_].after == after) {
      entries_[last_].texels += texels;
      return;
    }
    AddOther(before, after, texels);
  }
  // Searches the few known transitions and otherwise adds a new one. When a ninth distinct
  // transition arrives, the eight held are flushed and the table starts again; a transition seen
  // on both sides of a flush is simply reported in two parts.
  [[gnu::noinline]] void AddOther(std::uint32_t before, std::uint32_t after, int texels) {
    for (int k = 0; k < used_; ++k)
      if (entries_[k].before == before && entries_[k].after == after) {
        entries_[k].texels += texels;
        last_ = k;
        return;
      }
    if (used_ == kEntries) Flush();
    last_ = used_;
    entries_[used_++] = {before, after, texels};
  }
  void Flush() {
    for (int k = 0; k < used_; ++k)
      flush_(std::bit_cast<engine::Rgba8>(entries_[k].before), std::bit_cast<engine::Rgba8>(entries_[k].after),
             entries_[k].texels);
    used_ = 0;
  }

 private:
  static constexpr int kEntries = 8;
  struct Entry {
    std::uint32_t before, after;
    int texels;
  };
  std::function<void(engine::Rgba8, engine::Rgba8, int)> flush_;
  Entry entries_[kEntries]{};
  int used_ = 0, last_ = 0;
};

}  // namespace

int PaintableMesh::FillFootprint(const CoverageMask& m, engine::Rgba8 colour, ChannelMask written) {
  // A small stamp, or a blooming point's ring (thin spans, most of them painted already), is
  // read and written directly; a wider disc is worked from the row runs, its long spans written
  // without being read.
  const int shortSpan = std::max(1, runsFromSpan);
  const bool direct = footprint_.IsRing() || footprint_.WidestSpan() <= shortSpan;
  const int changed = direct ? FillDirect(m, colour, written) : FillFromRuns(m, colour, written, shortSpan);
  // Only a stroke that changed a texel is worth an undo step, so a stamp over paint that already
  // matches does not mark it.
  if (changed > 0) journal_.NoteChanged();
  return changed;
}

int PaintableMesh::FillDirect(const CoverageMask& m, engine::Rgba8 colour, ChannelMask written) {
  engine::Rgba8* pixels = texture_->MutablePixels().data();
  const auto width = static_cast<std::size_t>(texture_->width());
  OpaqueFill fill(colour, written, counter_.ranges());
  // The box starts inside out, with the minimum at the far edge and the maximum at -1, so the
  // first widen sets all four sides. It must not be reported while still in that state.
  int minX = texture_->width(), minY = texture_->height(), maxX = -1, maxY = -1;
  const bool journaling = journal_.open();
  const bool keepingRuns = !runs_.empty();
  const auto widen = [&](int y, int x0, int x1) {
    // The box grows by whole spans, not by single changed texels, so it may include texels that
    // kept their value.
    minX = std::min(minX, x0);
    maxX = std::max(maxX, x1 - 1);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  };
  if (!journaling && !keepingRuns) {
    // The plain walk, kept apart: anything more in its loop slows every ring of a bloom.
    footprint_.ForEachSpan(
        m,
        [&](int y, int x0, int x1) {
          if (fill.Fill(pixels + static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x0), x1 - x0) > 0)
            widen(y, x0, x1);
          return true;
        },
        pixels);
  } else {
    footprint_.ForEachSpan(
        m,
        [&](int y, int x0, int x1) {
          engine::Rgba8* row = pixels + static_cast<std::size_t>(y) * width;
          // Has to come before the fill, because the journal needs the texels as they were.
          if (journaling) journal_.Save(y, x0, x1, texture_->height(), reinterpret_cast<const TexelRuns::Word*>(row));
          if (fill.Fill(row + x0, x1 - x0) > 0) {
            // The texels were written without touching the runs, so this stretch of the row no
            // longer matches them and has to be marked.
            if (keepingRuns) runs_.MarkDirty(y, x0, x1);
            widen(y, x0, x1);
          }
          return true;
        },
        pixels);
  }
  // The fill gathers its effect on each counted colour over all spans, and it reaches the counter
  // in one step after the walk.
  long long change[ColorCounter::kMaxColors];
  fill.CountChanges(change);
  counter_.AddChanges(change);
  if (fill.changed() > 0) texture_->MarkDirty(minX, minY, maxX + 1, maxY + 1);
  return static_cast<int>(fill.changed());
}

int PaintableMesh::FillFromRuns(const CoverageMask& m, engine::Rgba8 colour, ChannelMask written, int shortSpan) {
  // The texels are handled as 32-bit words below, which works only while a texel is exactly four
  // bytes.
  static_assert(sizeof(engine::Rgba8) == sizeof(std::uint32_t));
  auto* pixels = reinterpret_cast<TexelRuns::Word*>(texture_->MutablePixels().data());
  const auto width = static_cast<std::size_t>(texture_->width());
  // The texture's first wide disc reads it once into runs.
  if (runs_.empty()) runs_.Build(texture_->width(), texture_->height(), pixels);
  const engine::Rgba8 kept{
      static_cast<std::uint8_t>(written.r ? 0 : 255), static_cast<std::uint8_t>(written.g ? 0 : 255),
      static_cast<std::uint8_t>(written.b ? 0 : 255), static_cast<std::uint8_t>(written.a ? 0 : 255)};
  // keep has all bits set in the channels to be left alone, and set holds the colour in the
  // others, so a texel becomes (old & keep) | set. Writing red alone gives keep bytes 0, 255, 255,
  // 255 and set bytes r, 0, 0, 0. Casting from Rgba8 makes the byte order match the texels in
  // memory.
  const auto keep = std::bit_cast<std::uint32_t>(kept);
  const std::uint32_t set = std::bit_cast<std::uint32_t>(colour) & ~keep;
  OpaqueFill shortFill(colour, written, counter_.ranges());
  int changed = 0;
  int minX = texture_->width(), minY = texture_->height(), maxX = -1, maxY = -1;
  {
    // Texels reach the counter by two routes: short or stale spans through shortFill, long ones
    // through this tally. A span takes exactly one of them, so nothing is counted twice. The end
    // of the block destroys the tally and delivers its last entries.
    TransitionTally tally(
        [this](engine::Rgba8 before, engine::Rgba8 after, int n) { counter_.OnTexelsChanged(before, after, n); });
    const auto count = [&tally](std::uint32_t before, std::uint32_t after, int n) { tally.Add(before, after, n); };
    footprint_.ForEachSpan(
        m,
        [&](int y, int x0, int x1) {
          TexelRuns::Word* row = pixels + static_cast<std::size_t>(y) * width;
          if (journal_.open()) journal_.Save(y, x0, x1, texture_->height(), row);
          int n = 0;
          // A span mostly over texels the runs do not describe (speckles of small stamps) is
          // read as well: reading the texels back into runs first would cost more.
          if (x1 - x0 <= shortSpan || 4 * runs_.DirtyWithin(y, x0, x1) > x1 - x0) {
            // The limit is a quarter of the span: of 400 texels, 101 dirty ones lead here (404 >
            // 400), while 100 still go through the runs.
            n = shortFill.Fill(reinterpret_cast<engine::Rgba8*>(row) + x0, x1 - x0);
            if (n > 0) runs_.MarkDirty(y, x0, x1);
          } else {
            // Given both the runs and the row, Apply covers the two together, so the span is not
            // marked dirty afterwards as it is in the other branch.
            n = runs_.Apply(y, x0, x1, keep, set, row, count);
          }
          if (n > 0) {
            changed += n;
            minX = std::min(minX, x0);
            maxX = std::max(maxX, x1 - 1);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
          }
          return true;
        },
        pixels);
  }
  long long change[ColorCounter::kMaxColors];
  shortFill.CountChanges(change);
  counter_.AddChanges(change);
  if (changed > 0) texture_->MarkDirty(minX, minY, maxX + 1, maxY + 1);
  return changed;
}

int PaintableMesh::BlendFootprint(const CoverageMask& m, const std::uint32_t add[4], const std::uint32_t keep[4]) {
  engine::Rgba8* pixels = texture_->MutablePixels().data();
  const auto width = static_cast<std::size_t>(texture_->width());
  int changed = 0;
  int minX = texture_->width(), minY = texture_->height(), maxX = -1, maxY = -1;
  // Changes reach the counter in runs of one transition: neighbouring texels mostly go from the
  // same colour to the same colour, so the counter is called a few times per stamp, not per texel.
  engine::Rgba8 runBefore{}, runAfter{};
  int run = 0;
  const bool keepingRuns = !runs_.empty();
  footprint_.ForEachSpan(m, [&](int y, int x0, int x1) {
    // Marked before blending and for the whole span, whether or not a texel in it ends up
    // different. That may mark too much but never leaves a changed texel described by old runs.
    if (keepingRuns) runs_.MarkDirty(y, x0, x1);
    engine::Rgba8* row = pixels + static_cast<std::size_t>(y) * width;
    if (journal_.open()) journal_.Save(y, x0, x1, texture_->height(), reinterpret_cast<const TexelRuns::Word*>(row));
    for (int x = x0; x < x1; ++x) {
      engine::Rgba8& p = row[x];
      const engine::Rgba8 before = p;
      const engine::Rgba8 after{static_cast<std::uint8_t>(Div255(add[0] + before.r * keep[0])),
                                static_cast<std::uint8_t>(Div255(add[1] + before.g * keep[1])),
                                static_cast<std::uint8_t>(Div255(add[2] + before.b * keep[2])),
                                static_cast<std::uint8_t>(Div255(add[3] + before.a * keep[3]))};
      // Rounding can bring a texel back to its old value: source 255 at weight 1 over 200 gives
      // 51055 / 255 = 200.2, stored as 200. Such texels are not counted and do not widen the dirty
      // box.
      if (after == before) continue;
      p = after;
      ++changed;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
      if (run > 0 && before == runBefore && after == runAfter) {
        ++run;
      } else {
        // Closes the previous run when the transition changes. Five texels from A to B and then
        // two from A to C produce a first call with 0 texels, then one with 5; the 2 are still
        // pending when the walk ends.
        counter_.OnTexelsChanged(runBefore, runAfter, run);
        runBefore = before;
        runAfter = after;
        run = 1;
      }
    }
    return true;
  });
  // Delivers the run still open after the last span; without it the final transition would be
  // missing from the counts.
  counter_.OnTexelsChanged(runBefore, runAfter, run);
  if (changed > 0) {
    texture_->MarkDirty(minX, minY, maxX + 1, maxY + 1);
    journal_.NoteChanged();
  }
  return changed;
}

bool PaintableMesh::RunsDescribeTexels() const {
  // Without a texture there must be no runs either, and with a texture the absence of runs is a
  // valid state, so both cases reduce to whether runs_ is empty.
  if (!texture_ || runs_.empty()) return runs_.empty();
  return runs_.width() == texture_->width() && runs_.height() == texture_->height() &&
         runs_.Describes(reinterpret_cast<const TexelRuns::Word*>(texture_->pixels().data()));
}

void PaintableMesh::BeginStroke() {
  // The counts copied below are put back by UndoStroke, so they must be current before the stroke
  // begins.
  RefreshCounts(false);
  StrokeJournal::Start start;
  start.hadTexture = texture_ != nullptr;
  start.painted = painted_;
  start.uniform = uniform_;
  // The colours and the tolerance are stored beside the counts because the counts mean something
  // only for the setup they were taken with.
  start.colors = counter_.colors_;
  start.tolerance = counter_.tolerance_;
  start.counts = counter_.counts_;
  start.total = counter_.total_;
  journal_.Begin(std::move(start));
}

bool PaintableMesh::UndoStroke() {
  StrokeJournal::Stroke stroke;
  if (!journal_.TakeLast(stroke)) return false;
  ++epoch_;
  const StrokeJournal::Start& start = stroke.start;
  if (!start.hadTexture) {
    // The stroke began in single-colour form, so freeing the texture undoes all of it and the
    // saved rows are not needed.
    ShowUniform(start.uniform);
  } else if (texture_) {
    auto* pixels = reinterpret_cast<TexelRuns::Word*>(texture_->MutablePixels().data());
    const auto width = static_cast<std::size_t>(texture_->width());
    int minX = texture_->width(), minY = texture_->height(), maxX = -1, maxY = -1;
    for (std::size_t y = 0; y < stroke.rows.size() && y < static_cast<std::size_t>(texture_->height()); ++y) {
      const StrokeJournal::Segment& segment = stroke.rows[y];
      if (segment.empty()) continue;
      StrokeJournal::Restore(segment, pixels + y * width);
      // The restored texels bypass the runs, so the next wide disc must not rely on them for this
      // stretch.
      if (!runs_.empty()) runs_.MarkDirty(static_cast<int>(y), segment.x0, segment.x1);
      minX = std::min(minX, segment.x0);
      // Here maxX takes the segment's exclusive end, so MarkDirty below gets it without the + 1
      // used in the stamp paths.
      maxX = std::max(maxX, segment.x1);
      minY = std::min(minY, static_cast<int>(y));
      maxY = std::max(maxY, static_cast<int>(y));
    }
    if (maxY >= 0) texture_->MarkDirty(minX, minY, maxX, maxY + 1);
  }
  painted_ = start.painted;
  // Must run before the comparison below, since a changed mesh or size alters the total that is
  // compared with the saved one.
  RefreshCounts(false);
  // The counts the stroke found hold again, unless what is counted changed since.
  if (start.colors == counter_.colors_ && start.tolerance == counter_.tolerance_ && start.total == counter_.total_ &&
      (start.hadTexture == (texture_ != nullptr)))
    counter_.counts_ = start.counts;
  else
    RecountTexels();
  return true;
}

bool PaintableMesh::TexelCentreWorld(int x, int y, engine::Vector3& out) {
  const CoverageMask* m = coverageMask();
  if (!m || y < 0 || y >= m->height()) return false;
  for (std::uint32_t k = m->rowStart()[static_cast<std::size_t>(y)]; k < m->rowStart()[static_cast<std::size_t>(y) + 1];
       ++k) {
    const CoverageMask::Run& run = m->runs()[k];
    if (x < run.x0 || x >= run.x1) continue;
    // Each run names the affine map of its part of the mesh, because triangles may lay out their
    // UVs differently. The first three numbers give local x and the next three local y.
    const double* a = m->maps()[run.map].m;
    // Half a texel is added to reach the centre. With a map of 0.5, 0, -1 for x, texel 3 gives 0.5
    // * 3.5 - 1 = 0.75 local units.
    const double tx = x + 0.5, ty = y + 0.5;
    const engine::Vector3 local{static_cast<float>(a[0] * tx + a[1] * ty + a[2]),
                                static_cast<float>(a[3] * tx + a[4] * ty + a[5]), 0.0f};
    out = transform().TransformPoint(local);
    return true;
  }
  return false;
}

void PaintableMesh::TexelsChangedOutside() {
  ++epoch_;
  runs_.Clear();
  journal_.Clear();
  if (texture_) texture_->MarkAllDirty();
  // The recount is forced because the mesh and size are unchanged, so the key comparison alone
  // would keep the old counts.
  RefreshCounts(true);
}

}  // namespace paint
