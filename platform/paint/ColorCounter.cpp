/*
 * Keeps one running count per colour by turning a texel into a bit mask of the colours it matches.
 * Changing colours or tolerance rebuilds the inclusive channel ranges and then has the owner
 * recount, as the old counts no longer apply. Between recounts, changes arrive as before/after
 * pairs or as ready-made differences, and the getters ask the owner to refresh before they read.
 */
#include "paint/ColorCounter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "paint/PaintableMesh.h"

namespace paint {

namespace {

void AddBits(std::vector<int>& counts, std::uint64_t bits, int amount) {
  while (bits) {
    counts[static_cast<std::size_t>(std::countr_zero(bits))] += amount;
    // Clears the lowest set bit, so the loop runs once per matching colour.
    bits &= bits - 1;
  }
}

}  // namespace

void ColorCounter::SetColors(std::vector<engine::Color> colors) {
  if (colors.size() > static_cast<std::size_t>(kMaxColors)) {
    engine::Log::Error("ColorCounter::SetColors: " + std::to_string(colors.size()) + " colours given, at most " +
                       std::to_string(kMaxColors) + " are counted; the rest are ignored");
    colors.resize(static_cast<std::size_t>(kMaxColors));
  }
  colors_ = std::move(colors);
  Rebuild();
  owner_->RefreshCounts(true);
}

void ColorCounter::SetTolerance(float tolerance) {
  // Written as a negation so that NaN fails it too; std::clamp would pass NaN through, hence the
  // separate 0 below.
  if (!(tolerance >= 0.0f && tolerance <= 1.0f)) {
    engine::Log::Error("ColorCounter::SetTolerance: tolerance " + std::to_string(tolerance) +
                       " is outside 0..1; clamped");
    tolerance = std::isnan(tolerance) ? 0.0f : std::clamp(tolerance, 0.0f, 1.0f);
  }
  tolerance_ = tolerance;
  Rebuild();
  owner_->RefreshCounts(true);
}

void ColorCounter::Rebuild() {
  // The small bias keeps values like 0.2 × 255 = 51 from rounding down to 50.
  const int limit = static_cast<int>(std::floor(tolerance_ * 255.0f + 1e-3f));
  limits_.clear();
  for (const auto& c : colors_) {
    const engine::Rgba8 v = PaintableMesh::ToRgba8(c);
    const int ch[4] = {v.r, v.g, v.b, v.a};
    ColorRange l{};
    for (int k = 0; k < 4; ++k) {
      // With tolerance 0.05 the limit is 12 (12.75 rounded down), so a channel of 5 accepts 0 to
      // 17 and one of 250 accepts 238 to 255.
      l.lo[k] = static_cast<std::uint8_t>(std::max(0, ch[k] - limit));
      l.hi[k] = static_cast<std::uint8_t>(std::min(255, ch[k] + limit));
    }
    limits_.push_back(l);
  }
  counts_.assign(colors_.size(), 0);
  // The remembered transition was classified with the old ranges.
  hasLast_ = false;
}

std::uint64_t ColorCounter::Classify(engine::Rgba8 t) const {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < limits_.size(); ++i) {
    const ColorRange& l = limits_[i];
    if (t.r >= l.lo[0] && t.r <= l.hi[0] && t.g >= l.lo[1] && t.g <= l.hi[1] && t.b >= l.lo[2] && t.b <= l.hi[2] &&
        t.a >= l.lo[3] && t.a <= l.hi[3])
      bits |= std::uint64_t{1} << i;
  }
  return bits;
}

void ColorCounter::Reset(int total) {
  total_ = total;
  std::fill(counts_.begin(), counts_.end(), 0);
}

void ColorCounter::AddUniform(engine::Rgba8 texel, int texels) {
  if (limits_.empty() || texels == 0) return;
  AddBits(counts_, Classify(texel), texels);
}

void ColorCounter::OnTexelsChanged(engine::Rgba8 before, engine::Rgba8 after, int texels) {
  if (limits_.empty() || texels == 0) return;
  if (!hasLast_ || !(before == lastBefore_) || !(after == lastAfter_)) {
    const std::uint64_t was = Classify(before), now = Classify(after);
    lastBefore_ = before;
    lastAfter_ = after;
    // Colours matched both before and after appear in neither mask, so their counts stay put.
    // Going from mask 011 to 110 loses bit 0 and gains bit 2.
    lastLost_ = was & ~now;
    lastGained_ = now & ~was;
    hasLast_ = true;
  }
  AddBits(counts_, lastLost_, -texels);
  AddBits(counts_, lastGained_, texels);
}

void ColorCounter::AddChanges(const long long* change) {
  for (std::size_t i = 0; i < counts_.size(); ++i) counts_[i] += static_cast<int>(change[i]);
}

int ColorCounter::Count(int i) const {
  owner_->RefreshCounts(false);
  if (i < 0 || i >= static_cast<int>(counts_.size())) return 0;
  return counts_[static_cast<std::size_t>(i)];
}

int ColorCounter::Total() const {
  owner_->RefreshCounts(false);
  return total_;
}

float ColorCounter::Ratio(int i) const {
  // Guards the division: a region without inside texels gives 0.
  const int total = Total();
  if (total <= 0) return 0.0f;
  return static_cast<float>(Count(i)) / static_cast<float>(total);
}

void ColorCounter::RecountAll() { owner_->RefreshCounts(true); }

}  // namespace paint
