#pragma once
// A full-strength stamp over short spans, reading what it replaces: every channel a stamp writes takes the brush value
// outright and every other channel keeps its texel value, so a texel becomes
// (texel & keep) | set, with no per-texel division. The colour counts move by the matches after
// less the matches before. A span whose texels all hold one value (painting over the base colour,
// or over paint of the same colour, the usual case) is classified once; other spans are tallied
// four texels at a time.

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/Texture2D.h"
#include "paint/BlendMode.h"
#include "paint/ColorCounter.h"

namespace paint {

class OpaqueFill {
 public:
  // `written` selects the channels that take `colour`; counts matches against `ranges` (at most
  // ColorCounter::kMaxColors of them).
  OpaqueFill(engine::Rgba8 colour, ChannelMask written, const std::vector<ColorRange>& ranges);

  // Fills [px, px + n) (n >= 1) and returns how many of its texels changed.
  int Fill(engine::Rgba8* px, int n) {
    const std::uint32_t first = std::bit_cast<std::uint32_t>(px[0]);
    if (n <= 4) {
      bool same = true;
      for (int i = 1; i < n; ++i) same = same && std::bit_cast<std::uint32_t>(px[i]) == first;
      if (same) return FillUniform(px, n, first);
    } else if (((first & keep_) | set_) != first) {
      // The span is to change where it holds its first texel's value: written as it is read.
      return FillOver(px, n, first);
    } else if (AllEqual(px, n, first)) {
      return 0;  // painted already: read, not written
    }
    return FillMixed(px, n);
  }

  long long changed() const { return changed_; }
  // For each counted colour, matches after the fills less matches before (ranges.size() values).
  void CountChanges(long long* out);

 private:
  static bool AllEqual(const engine::Rgba8* px, int n, std::uint32_t value);
  int FillUniform(engine::Rgba8* px, int n, std::uint32_t value) {
    const std::uint32_t next = (value & keep_) | set_;
    if (next == value) return 0;  // already painted: nothing changes, nothing to count
    if (n == 1) {
      // Most spans of a bloom's ring: one texel, counted as FillChanged counts it.
      if (value != pendingValue_) {
        CountPending();
        pendingValue_ = value;
      }
      ++pending_;
      *px = std::bit_cast<engine::Rgba8>(next);
      ++changed_;
      return 1;
    }
    FillChanged(px, n, value, next);
    return n;
  }
  void FillChanged(engine::Rgba8* px, int n, std::uint32_t before, std::uint32_t after);
  // Fill(px, n) for a span whose first texel changes, in one pass: the texels up to the first
  // that differs from it are set as they are compared (counted as a uniform span), the rest are
  // tallied as a mixed span.
  int FillOver(engine::Rgba8* px, int n, std::uint32_t first);
  // Uniform spans are counted a value at a time: consecutive spans mostly held the same value.
  void CountPending();
  int FillMixed(engine::Rgba8* px, int n);
  int FillVector(engine::Rgba8* px, int n);  // the first n / 4 * 4 texels; returns texels unchanged

  std::uint32_t set_, keep_;
  const std::vector<ColorRange>& ranges_;
  bool constant_;  // keep_ == 0: every filled texel ends as set_
  long long changed_ = 0, mixed_ = 0;
  long long change_[ColorCounter::kMaxColors];  // from uniform spans
  std::uint32_t pendingValue_ = 0;              // the value the pending uniform texels held
  long long pending_ = 0;                       // uniform texels changed from it, not yet in change_
  // Four lane counters per colour over mixed spans, for matches before and (unless constant_)
  // after.
  std::uint32_t before_[4 * ColorCounter::kMaxColors];
  std::uint32_t after_[4 * ColorCounter::kMaxColors];
};

}  // namespace paint
