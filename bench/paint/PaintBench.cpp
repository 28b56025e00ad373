// Stamping speed of the CPU painter on a region 2 world units wide, at the texture sizes and
// brush radii the game uses, with coverage counting live, beside the same work done by others:
// cairo filling the same discs (anti-aliased, and hard-edged as the stamp is) and a plain fill of
// the discs' precomputed row spans, the floor for writing those texels. Every benchmark of the
// comparison paints the same discs on a texture of the same size, alternating the same two
// colours between passes, and counts items as the texels of the hard discs (a texel whose centre
// lies in the disc), so items_per_second of any two compare like with like. The discs sit on a
// grid with no overlap, so every covered texel changes on each pass.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Renderers.h"
#include "paint/PaintableMesh.h"
#include "paint/SphereBrush.h"

#ifdef TP_BENCH_HAVE_CAIRO
#include <cairo.h>
#endif

namespace {

constexpr float kRegionSize = 2.0f;

std::shared_ptr<engine::Mesh> SquareMesh(float size) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = {{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}};
  mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  return mesh;
}

// Stamp centres on a grid spaced wider than the diameter, inside the region.
std::vector<engine::Vector3> GridCentres(float radius) {
  std::vector<engine::Vector3> out;
  const float step = 2.0f * radius + 0.01f;
  for (float y = radius; y + radius < kRegionSize; y += step)
    for (float x = radius; x + radius < kRegionSize; x += step) out.push_back({x, y, 0.0f});
  return out;
}

// The row spans of the hard discs at `centres` on a size² texture: a texel is in when its centre
// lies within the radius (the stamp's rule on this flat, axis-aligned region).
struct DiscSpans {
  struct Span {
    std::size_t offset;  // first texel, row-major
    int length;
  };
  std::vector<Span> spans;
  std::int64_t texels = 0;  // per pass
};

DiscSpans SpansOf(const std::vector<engine::Vector3>& centres, float radius, int size) {
  const double scale = size / static_cast<double>(kRegionSize);
  const double rpx = static_cast<double>(radius) * scale;
  DiscSpans out;
  for (const auto& c : centres) {
    const double cx = static_cast<double>(c.x) * scale, cy = static_cast<double>(c.y) * scale;
    const int y0 = std::max(0, static_cast<int>(std::ceil(cy - rpx - 0.5)));
    const int y1 = std::min(size - 1, static_cast<int>(std::floor(cy + rpx - 0.5)));
    for (int y = y0; y <= y1; ++y) {
      const double dy = y + 0.5 - cy;
      const double half = std::sqrt(std::max(0.0, rpx * rpx - dy * dy));
      const int x0 = std::max(0, static_cast<int>(std::ceil(cx - half - 0.5)));
      const int x1 = std::min(size - 1, static_cast<int>(std::floor(cx + half - 0.5)));
      if (x1 < x0) continue;
      out.spans.push_back(
          {static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x0), x1 - x0 + 1});
      out.texels += x1 - x0 + 1;
    }
  }
  return out;
}

struct Scene {
  engine::Engine engine;
  paint::PaintableMesh* region = nullptr;
  paint::SphereBrush* brush = nullptr;

  explicit Scene(int size) {
    auto& go = engine::GameObject::Create("region");
    go.AddComponent<engine::MeshRenderer>().mesh = SquareMesh(kRegionSize);
    region = &go.AddComponent<paint::PaintableMesh>();
    region->textureWidth = size;
    region->textureHeight = size;
    region->counter().SetColors({engine::Color{1, 0, 0}, engine::Color{0, 0, 1}, engine::Color::White()});
    brush = &engine::GameObject::Create("pen").AddComponent<paint::SphereBrush>();
  }
};

void BM_StampCounted(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const float radius = static_cast<float>(state.range(1)) / 1000.0f;
  Scene scene(size);
  const auto centres = GridCentres(radius);
  scene.brush->radius = radius;
  std::int64_t texels = 0, stamps = 0;
  bool red = true;
  for (auto _ : state) {
    scene.brush->color = red ? engine::Color{1, 0, 0} : engine::Color{0, 0, 1};
    red = !red;
    for (const auto& c : centres) texels += scene.brush->Stamp(*scene.region, c);
    stamps += static_cast<std::int64_t>(centres.size());
  }
  benchmark::DoNotOptimize(scene.region->counter().Ratio(0));
  // Every covered texel changes, so the changed texels are the discs' texels.
  const std::int64_t discTexels = SpansOf(centres, radius, size).texels * static_cast<std::int64_t>(state.iterations());
  if (texels != discTexels) state.SkipWithError("the stamps did not change exactly the discs' texels");
  state.SetItemsProcessed(discTexels);
  state.counters["stamps/s"] = benchmark::Counter(static_cast<double>(stamps), benchmark::Counter::kIsRate);
  state.counters["texels/stamp"] = stamps ? static_cast<double>(texels) / static_cast<double>(stamps) : 0.0;
}

void StampArgs(benchmark::internal::Benchmark* b) {
  for (int size : {256, 512, 1024, 2048})
    for (int radiusMilli : {45, 80, 120, 300}) b->Args({size, radiusMilli});
}
BENCHMARK(BM_StampCounted)->Apply(StampArgs)->Unit(benchmark::kMicrosecond);

// The same stamps over speckled paint: before each pass (untimed) small dots of three colours
// are sprinkled over the region, so the spans hold mixed texels and are tallied four texels at a
// time rather than classified once. Items are the discs' texels, as for the others.
void BM_StampCountedOverSpeckles(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const float radius = static_cast<float>(state.range(1)) / 1000.0f;
  Scene scene(size);
  const auto centres = GridCentres(radius);
  std::int64_t texels = 0;
  std::uint32_t seed = 1;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  const engine::Color speckles[] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  const std::int64_t perPass = SpansOf(centres, radius, size).texels;
  bool red = true;
  for (auto _ : state) {
    state.PauseTiming();
    scene.brush->radius = 3.0f * kRegionSize / static_cast<float>(size);  // about three texels
    for (int i = 0; i < 4000; ++i) {
      scene.brush->color = speckles[i % 3];
      scene.brush->Stamp(*scene.region, {kRegionSize * next(), kRegionSize * next(), 0.0f});
    }
    scene.brush->color = red ? engine::Color{1, 0, 0} : engine::Color{0, 0, 1};
    red = !red;
    scene.brush->radius = radius;
    state.ResumeTiming();
    for (const auto& c : centres) benchmark::DoNotOptimize(scene.brush->Stamp(*scene.region, c));
    texels += perPass;
  }
  state.SetItemsProcessed(texels);
}
BENCHMARK(BM_StampCountedOverSpeckles)->Apply(StampArgs)->Unit(benchmark::kMicrosecond);

// The same stamps through the per-texel blend, which non-opaque brushes take.
void BM_StampCountedBlendPath(benchmark::State& state) {
  paint::PaintableMesh::fastFill = false;
  BM_StampCounted(state);
  paint::PaintableMesh::fastFill = true;
}
BENCHMARK(BM_StampCountedBlendPath)->Apply(StampArgs)->Unit(benchmark::kMicrosecond);

// The floor: the same discs' row spans, worked out before timing, set with plain fills in a
// texture of the same size (no mask, no counting, nothing read).
void BM_SpanFloor(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const float radius = static_cast<float>(state.range(1)) / 1000.0f;
  const DiscSpans discs = SpansOf(GridCentres(radius), radius, size);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0xffffffffu);
  std::uint32_t colour = 0xff0000ffu;
  for (auto _ : state) {
    colour ^= 0x00ff00ffu;
    for (const DiscSpans::Span& span : discs.spans) std::fill_n(pixels.data() + span.offset, span.length, colour);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(pixels.data());
  state.SetItemsProcessed(discs.texels * static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SpanFloor)->Apply(StampArgs)->Unit(benchmark::kMicrosecond);

// The pen's own stamp: one centre stamped again and again with a growing radius, each time
// skipping the disc the previous stamp painted, as a blooming point is.
void BM_BloomRing(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  Scene scene(size);
  scene.brush->SetBlendMode(paint::BlendMode::AlphaBlend, {true, true, true, false});
  std::int64_t stamps = 0;
  bool red = true;
  for (auto _ : state) {
    scene.brush->color = red ? engine::Color{1, 0, 0} : engine::Color{0, 0, 1};
    red = !red;
    float previous = 0.0f;
    for (int k = 0; k <= 120; ++k) {
      scene.brush->radius = 0.045f + 0.075f * static_cast<float>(k) / 120.0f;
      scene.brush->Stamp(*scene.region, {1.0f, 1.0f, 0.0f}, previous);
      previous = scene.brush->radius;
    }
    stamps += 121;
  }
  state.counters["stamps/s"] = benchmark::Counter(static_cast<double>(stamps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BloomRing)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);

// Building the coverage mask of a region, which the first paint of a region waits for.
void BM_MaskBuild(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.region->InvalidateMask();
    benchmark::DoNotOptimize(scene.region->counter().Total());
  }
}
BENCHMARK(BM_MaskBuild)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

void BM_RatioRead(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  scene.brush->Stamp(*scene.region, {1.0f, 1.0f, 0.0f});
  for (auto _ : state) benchmark::DoNotOptimize(scene.region->counter().Ratio(0));
}
BENCHMARK(BM_RatioRead)->Arg(256)->Arg(512)->Arg(1024);

void BM_RecountAll(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  scene.brush->Stamp(*scene.region, {1.0f, 1.0f, 0.0f});
  for (auto _ : state) {
    scene.region->counter().RecountAll();
    benchmark::DoNotOptimize(scene.region->counter().Ratio(0));
  }
  state.SetItemsProcessed(state.iterations() * scene.region->counter().Total());
}
BENCHMARK(BM_RecountAll)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);

#ifdef TP_BENCH_HAVE_CAIRO
// The same circles filled by cairo on an ARGB32 image of the same size (no counting), with
// cairo's default anti-aliasing or as hard discs (CAIRO_ANTIALIAS_NONE: a pixel is in when its
// centre is, as for the stamp).
void CairoCircles(benchmark::State& state, cairo_antialias_t antialias) {
  const int size = static_cast<int>(state.range(0));
  const float radius = static_cast<float>(state.range(1)) / 1000.0f;
  const double scale = size / static_cast<double>(kRegionSize);
  const auto centres = GridCentres(radius);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, antialias);
  const double rpx = static_cast<double>(radius) * scale;
  std::int64_t stamps = 0;
  bool red = true;
  for (auto _ : state) {
    if (red)
      cairo_set_source_rgba(cr, 1, 0, 0, 1);
    else
      cairo_set_source_rgba(cr, 0, 0, 1, 1);
    red = !red;
    for (const auto& c : centres) {
      cairo_arc(cr, static_cast<double>(c.x) * scale, static_cast<double>(c.y) * scale, rpx, 0, 2 * std::numbers::pi);
      cairo_fill(cr);
    }
    cairo_surface_flush(surface);
    stamps += static_cast<std::int64_t>(centres.size());
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetItemsProcessed(SpansOf(centres, radius, size).texels * static_cast<std::int64_t>(state.iterations()));
  state.counters["stamps/s"] = benchmark::Counter(static_cast<double>(stamps), benchmark::Counter::kIsRate);
}
void BM_CairoCircles(benchmark::State& state) { CairoCircles(state, CAIRO_ANTIALIAS_DEFAULT); }
BENCHMARK(BM_CairoCircles)->Apply(StampArgs)->Unit(benchmark::kMicrosecond);
void BM_CairoHardCircles(benchmark::State& state) { CairoCircles(state, CAIRO_ANTIALIAS_NONE); }
BENCHMARK(BM_CairoHardCircles)->Apply(StampArgs)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
