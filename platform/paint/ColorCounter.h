#pragma once
// Coverage counts of a paintable region: for each counted colour, how many of the region's inside
// texels match it within a per-channel tolerance. The owning PaintableMesh keeps the counts up to
// date on every texel change, so reading a count or a ratio is O(1).

#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/Texture2D.h"

namespace paint {

class PaintableMesh;

// Per-channel bounds of the texels that match one counted colour, inclusive.
struct ColorRange {
  std::uint8_t lo[4];
  std::uint8_t hi[4];
};

class ColorCounter {
 public:
  // At most this many colours are counted; a texel's matches are kept in one 64-bit mask.
  static constexpr int kMaxColors = 64;

  explicit ColorCounter(PaintableMesh& owner) : owner_(&owner) {}
  ColorCounter(const ColorCounter&) = delete;
  ColorCounter& operator=(const ColorCounter&) = delete;

  // Replaces the counted colours and recounts; extra colours beyond kMaxColors are refused with
  // an error line.
  void SetColors(std::vector<engine::Color> colors);
  const std::vector<engine::Color>& colors() const { return colors_; }
  int colorCount() const { return static_cast<int>(colors_.size()); }

  // Largest per-channel difference (0..1, in 1/255 steps, rounded down) at which a texel still
  // matches; clamped into 0..1 with an error line when outside. Recounts.
  void SetTolerance(float tolerance);
  float tolerance() const { return tolerance_; }

  // Reads are const but first bring the counts up to date when the region's mesh or texture size
  // changed since the last count (one full count, then O(1) again).

  // Inside texels matching colour i; 0 for an index out of range.
  int Count(int i) const;
  // Inside texels of the region at its current texture size.
  int Total() const;
  // Count(i) / Total(); 0 when the region has no inside texels.
  float Ratio(int i) const;

  // Recounts every inside texel from scratch (the reference the incremental counts must match).
  void RecountAll();

  // Bit i set when the texel matches colour i.
  std::uint64_t Classify(engine::Rgba8 texel) const;

 private:
  friend class PaintableMesh;
  void Reset(int total);                             // all counts zero, new total
  void AddUniform(engine::Rgba8 texel, int texels);  // `texels` texels of one value
  // `texels` texels changed from `before` to `after`; the counts move by the difference of their
  // matches.
  void OnTexelsChanged(engine::Rgba8 before, engine::Rgba8 after, int texels);
  // Count i moves by change[i] (one value per colour).
  void AddChanges(const long long* change);
  const std::vector<ColorRange>& ranges() const { return limits_; }
  void Rebuild();  // per-channel limits from colours and tolerance

  PaintableMesh* owner_;
  std::vector<engine::Color> colors_;
  std::vector<ColorRange> limits_;
  std::vector<int> counts_;
  float tolerance_ = 0.05f;
  int total_ = 0;
  // The last transition seen: a stamp mostly turns one colour into another, so classifying a
  // pair once serves most texels.
  engine::Rgba8 lastBefore_{}, lastAfter_{};
  std::uint64_t lastLost_ = 0, lastGained_ = 0;
  bool hasLast_ = false;
};

}  // namespace paint
