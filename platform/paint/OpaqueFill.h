#pragma once
// The fast path of a full-strength stamp: every channel a stamp writes takes the brush value
// outright and every other channel keeps its texel value, so a texel becomes
// (texel & keep) | set, with no per-texel division or branch. The colour counts move by the
// matches after less the matches before, tallied four texels at a time.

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

  // Fills [px, px + n) and returns how many of its texels changed.
  int Fill(engine::Rgba8* px, int n);

  long long changed() const { return changed_; }
  // For each counted colour, matches after the fills less matches before (ranges.size() values).
  void CountChanges(long long* out) const;

 private:
  int FillVector(engine::Rgba8* px, int n);  // the first n / 4 * 4 texels; returns texels unchanged

  std::uint32_t set_, keep_;
  const std::vector<ColorRange>& ranges_;
  bool uniform_;        // keep_ == 0: every filled texel ends as set_
  long long filled_ = 0, changed_ = 0;
  // Four lane counters per colour, for matches before and (unless uniform_) after.
  std::uint32_t before_[4 * ColorCounter::kMaxColors];
  std::uint32_t after_[4 * ColorCounter::kMaxColors];
};

}  // namespace paint
