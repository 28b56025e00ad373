#pragma once
// A paintable region: the component on a region object next to its MeshRenderer. The mesh is
// flat (z = 0 in local space) with per-vertex UVs. Until the region is first painted it shows one
// colour through the renderer's material colour and holds no texture; the first stamp allocates
// an RGBA8 paint texture of textureWidth × textureHeight and assigns it to the renderer. Fill
// returns the region to the single-colour form and frees the texture.
//
// Texel (x, y) covers UV [x/w, (x+1)/w) × [y/h, (y+1)/h) (row 0 at v = 0). A texel is inside the
// region when its UV centre lies in one of the mesh's triangles in UV space; only inside texels
// are painted and counted.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Renderers.h"
#include "engine/Texture2D.h"
#include "engine/Vector.h"
#include "paint/BlendMode.h"
#include "paint/ColorCounter.h"
#include "paint/StampFootprint.h"
#include "paint/StrokeJournal.h"
#include "paint/TexelRuns.h"

namespace engine {
class Scene;
}  // namespace engine

namespace paint {

class CoverageMask;

// One stamp in 8-bit terms, as the brush hands it to a region.
struct SphereStamp {
  engine::Vector3 center{};
  float radius = 0.0f;
  engine::Rgba8 color{};
  std::uint8_t strength = 255;  // brush alpha × opacity (AlphaBlend) or opacity (Replace)
  BlendMode mode = BlendMode::AlphaBlend;
  ChannelMask mask{};
  // The texels a stamp of this radius at this centre covers are skipped. Pass the radius of the
  // previous full-strength stamp at this centre with the same colour, mode and mask (and the
  // same paint epoch): those texels already hold its result. 0 stamps the whole sphere.
  float innerRadius = 0.0f;
};

class PaintableMesh : public engine::Component {
 public:
  PaintableMesh();
  ~PaintableMesh() override;

  // Paint texture size, read when the texture is allocated (a live texture keeps its size).
  int textureWidth = 256;
  int textureHeight = 256;
  // Largest accepted texture side.
  static constexpr int kMaxTextureSize = 4096;
  // Above 0: textureWidth × textureHeight is the size for a texture spanning this many local units
  // a side; a region whose texture spans less gets as many texels per unit, so a small region is
  // not painted at a finer grain than a large one (each side at least kMinSizedSide, or the set
  // size if smaller, and never more than the set size). Read with the sizes.
  float sizingExtent = 0.0f;
  static constexpr int kMinSizedSide = 64;

  // The colour shown before the first paint and after ReleaseTexture; set it before painting.
  void SetBaseColor(engine::Color color);
  engine::Color baseColor() const { return baseColor_; }

  // Switches painting on or off; a region switched off ignores stamps and fills.
  void SetPaintable(bool value);
  bool IsPaintable() const { return paintable_; }

  // True when the object has a renderer with a mesh to paint.
  bool HasSurface() const {
    const engine::MeshRenderer* r = Renderer();
    return r && r->mesh;
  }

  // Applies one stamp; returns the number of texels whose value changed (0 when switched off,
  // without renderer or mesh, or when the sphere misses the surface).
  int Stamp(const SphereStamp& stamp);

  // Paints the whole region one colour: frees the texture and tints the material colour; false
  // (nothing changes) when switched off or without a renderer.
  bool Fill(engine::Color color);
  // Frees the texture and shows the base colour again; painted texels are lost.
  void ReleaseTexture();

  // Strokes, for taking them back: every texel change from BeginStroke until the next
  // BeginStroke belongs to one stroke; the last StrokeJournal::kDefaultCapacity strokes that
  // changed something are kept. UndoStroke restores the texels and counts the newest of them
  // found (false when there is none); no stroke is open after it. Fill, ReleaseTexture and a mesh
  // change forget them all.
  void BeginStroke();
  bool UndoStroke();
  int UndoableStrokes() const { return journal_.size(); }
  void ForgetStrokes() { journal_.Clear(); }

  // Texels were written into the texture from outside the stamps (a restore of saved paint):
  // the row runs and the strokes are dropped and the counts recounted, so painting goes on
  // exactly from what the texture now holds.
  void TexelsChangedOutside();

  // The coverage mask for the current mesh and texture size, built if missing; nullptr without a
  // usable mesh.
  const CoverageMask* coverageMask() { return EnsureMask(Renderer()); }
  // The world point of texel (x, y)'s centre on the region; false for a texel outside it.
  bool TexelCentreWorld(int x, int y, engine::Vector3& out);

  // The paint texture, or nullptr while the region is in single-colour form.
  const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }
  bool HasTexture() const { return texture_ != nullptr; }
  // The single colour shown while there is no texture.
  engine::Rgba8 uniformColor() const { return uniform_; }

  ColorCounter& counter() { return counter_; }
  const ColorCounter& counter() const { return counter_; }

  // The paint so far, kept across a restart (PaintSnapshot.cpp): the texture's size and texels,
  // empty while the region is in single-colour form.
  struct Snapshot {
    int width = 0, height = 0;
    std::vector<engine::Rgba8> texels;
    bool empty() const { return texels.empty(); }
  };
  Snapshot TakeSnapshot() const;
  // Puts a snapshot back: a new texture with its texels, the counts recounted from them (never
  // carried over). An empty snapshot returns the region to its base colour. False, and nothing
  // changes, when the region is switched off, has no surface, or the snapshot's size is not the
  // size this region paints at (a texture it would not have made).
  bool RestoreSnapshot(const Snapshot& snapshot);

  // Shows the current look on the renderer (material colour, texture); the paint calls do this
  // themselves, Start does it once for a renderer added after this component.
  void Start() override;
  // A region enabled after its first frame is being opened for painting: its coverage mask is
  // built then, not in the frame of the first stamp.
  void OnEnable() override;
  void OnDisable() override;

  // Builds the coverage mask for the current mesh and size if it is missing (silently does
  // nothing without a renderer, a mesh or a valid size: the first stamp reports those).
  void PrepareMask();
  // Drops the cached coverage mask; call after editing the mesh's vertices or UVs in place.
  void InvalidateMask();

  // The regions of `scene` that are enabled and active, in the order they became so: the brush
  // stamps these without walking the scene.
  static const std::vector<PaintableMesh*>& EnabledRegions(engine::Scene& scene);

  const char* TypeName() const override { return "PaintableMesh"; }

  // Advances whenever texels of any region may change other than by repeating the previous
  // stamp's colour, strength, mode and mask (fills, releases, a different stamp, a mesh edit).
  // Equal epochs at two stamps mean nothing else painted in between.
  static std::uint64_t PaintEpoch() { return epoch_; }
  // Epoch and previous stamp as at process start; only while no region is alive to rely on them.
  static void ResetStampHistory() {
    epoch_ = 0;
    lastStamp_ = {};
  }

  // Full-strength stamps set the written channels span by span; switched off, every stamp takes
  // the per-texel blend, which paints the same texels and keeps the same counts. For comparing
  // the two in tests and benchmarks.
  static inline bool fastFill = true;
  // A full-strength disc wider than this many texels is worked from row runs (its texels
  // written, not read); narrower ones and rings read their texels. A texture keeps no runs until
  // its first such disc. Lowered in tests to work every path on small textures.
  static inline int runsFromSpan = 256;

  // True when the runs a full-strength stamp works from describe the texture exactly (or there
  // is no texture). For tests.
  bool RunsDescribeTexels() const;

  // 8-bit form of a colour: channels clamped to 0..1 and rounded.
  static engine::Rgba8 ToRgba8(engine::Color color);

 private:
  friend class ColorCounter;
  engine::MeshRenderer* Renderer() const;
  // The stamp mask for the current mesh and size, built if missing; nullptr without a usable mesh.
  const CoverageMask* EnsureMask(engine::MeshRenderer* r);
  // Brings the inside count up to date if the mesh or the size changed (recounting then), and
  // recounts anyway when asked.
  void RefreshCounts(bool recount) { RefreshCounts(Renderer(), recount); }
  void RefreshCounts(engine::MeshRenderer* r, bool recount);
  // The region's plane in world space, recomputed only when a transform on its chain changed.
  const RegionPlane& Plane();
  // The two ways a footprint is painted: the written channels set outright (a full-strength
  // stamp), or a per-texel blend. Both return the texels changed.
  int FillFootprint(const CoverageMask& m, engine::Rgba8 colour, ChannelMask written);
  // The two ways of FillFootprint: reading every texel of the footprint, or from the row runs
  // for spans longer than `shortSpan`.
  int FillDirect(const CoverageMask& m, engine::Rgba8 colour, ChannelMask written);
  int FillFromRuns(const CoverageMask& m, engine::Rgba8 colour, ChannelMask written, int shortSpan);
  int BlendFootprint(const CoverageMask& m, const std::uint32_t add[4], const std::uint32_t keep[4]);
  void StopListing();
  void RecountTexels();
  int ActiveWidth() const;
  int ActiveHeight() const;
  // The size a new texture gets: the set size, reduced by sizingExtent for the current mesh.
  void SizedSize(int& width, int& height) const;
  // Switches to single-colour form: texture and stamp mask freed, material colour tinted.
  void ShowUniform(engine::Rgba8 color);
  void ApplyLook();

  // Bumps the epoch when `stamp` differs in effect from the previous stamp (any region).
  static void NoteStamp(const SphereStamp& stamp);

  static inline std::uint64_t epoch_ = 0;
  static inline SphereStamp lastStamp_{};
  // The enabled regions of one scene (engine::Scene::SharedLocal); a region keeps the list it joined,
  // which may be gone with its scene.
  struct EnabledList {
    std::vector<PaintableMesh*> regions;
  };
  std::weak_ptr<EnabledList> listedIn_;

  // The local position, rotation and scale of each transform from this one up to the root, as
  // they were when plane_ was computed.
  struct ChainLink {
    const engine::Transform* transform;
    float values[10];
  };
  std::vector<ChainLink> planeChain_;
  RegionPlane plane_;
  StampFootprint footprint_;
  mutable engine::Ref<engine::MeshRenderer> renderer_;
  bool started_ = false;

  engine::Color baseColor_ = engine::Color::White();
  engine::Rgba8 uniform_{255, 255, 255, 255};
  bool paintable_ = true;
  bool painted_ = false;  // stamped or filled since the last release
  std::shared_ptr<engine::Texture2D> texture_;
  TexelRuns runs_;  // the texture's rows as runs once a wide disc needed them (empty before)
  StrokeJournal journal_;
  // The stamp mask is heavy and dropped with the texture; the inside count is kept for Total().
  std::unique_ptr<CoverageMask> mask_;
  std::shared_ptr<const engine::Mesh> maskMesh_;  // held so a freed mesh's address is not mistaken for it
  std::shared_ptr<const engine::Mesh> countedMesh_;
  int countedWidth_ = 0, countedHeight_ = 0;
  // SizedSize's last answer and what it was computed from.
  struct SizingKey {
    const engine::Mesh* mesh = nullptr;
    int width = 0, height = 0;
    float extent = 0.0f;
    bool operator==(const SizingKey&) const = default;
  };
  mutable SizingKey sizedKey_;
  mutable std::shared_ptr<const engine::Mesh> sizedMesh_;  // held so a freed mesh's address is not mistaken for it
  mutable int sizedWidth_ = 0, sizedHeight_ = 0;
  int insideCount_ = 0;
  bool countsValid_ = false;
  ColorCounter counter_;
};

}  // namespace paint
