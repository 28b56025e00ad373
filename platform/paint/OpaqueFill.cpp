/*
 * Overwrites spans of texels through a channel mask and works out how far each colour range's
 * match count moves. Runs of one value are written outright and their counting is put off until a
 * different value turns up, while mixed spans are tallied into four lanes per range. Both tallies
 * build up in the object over successive fills and are joined in CountChanges, which settles the
 * put-off run first. SSE2 loops take whole groups of texels and scalar loops finish the remainder,
 * or do all the work where SSE2 is absent.
 */
#include "paint/OpaqueFill.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace paint {

namespace {

std::uint32_t Pack(engine::Rgba8 c) { return std::bit_cast<std::uint32_t>(c); }
engine::Rgba8 Unpack(std::uint32_t v) { return std::bit_cast<engine::Rgba8>(v); }

bool InRange(engine::Rgba8 t, const ColorRange& r) {
  return t.r >= r.lo[0] && t.r <= r.hi[0] && t.g >= r.lo[1] && t.g <= r.hi[1] && t.b >= r.lo[2] && t.b <= r.hi[2] &&
         t.a >= r.lo[3] && t.a <= r.hi[3];
}

#if defined(__SSE2__)
// Adds 1 to each lane of `acc` whose texel lies within the range: no channel below lo or above
// hi, by unsigned saturating differences.
inline void Tally(std::uint32_t* acc, __m128i t, __m128i lo, __m128i hi) {
  // A saturating difference stops at 0, so a byte is nonzero only when its channel is out of
  // bounds: with lo 10, a channel of 7 leaves 3 and one of 12 leaves 0. A lane that is zero
  // throughout is a match; its comparison gives -1, and subtracting that adds 1.
  const __m128i outside = _mm_or_si128(_mm_subs_epu8(lo, t), _mm_subs_epu8(t, hi));
  auto* p = reinterpret_cast<__m128i*>(acc);
  _mm_storeu_si128(p, _mm_sub_epi32(_mm_loadu_si128(p), _mm_cmpeq_epi32(outside, _mm_setzero_si128())));
}

// Copying the bytes in memory order keeps each bound lined up with the same channel of a loaded
// texel.
inline __m128i Splat(const std::uint8_t bytes[4]) {
  std::uint32_t v = 0;
  std::memcpy(&v, bytes, 4);
  return _mm_set1_epi32(static_cast<int>(v));
}
#endif

}  // namespace

// The ranges are held by reference, so the vector must outlive this object and keep its size; only
// the tallies for its current entries are zeroed here.
OpaqueFill::OpaqueFill(engine::Rgba8 colour, ChannelMask written, const std::vector<ColorRange>& ranges)
    : ranges_(ranges) {
  const engine::Rgba8 mask{
      static_cast<std::uint8_t>(written.r ? 0 : 255), static_cast<std::uint8_t>(written.g ? 0 : 255),
      static_cast<std::uint8_t>(written.b ? 0 : 255), static_cast<std::uint8_t>(written.a ? 0 : 255)};
  keep_ = Pack(mask);
  // Kept channels are cleared from the colour, so OR-ing it in cannot disturb the texel bits that
  // survive the mask.
  set_ = Pack(colour) & ~keep_;
  constant_ = keep_ == 0;
  std::memset(change_, 0, ranges.size() * sizeof change_[0]);
  std::memset(before_, 0, ranges.size() * 4 * sizeof before_[0]);
  std::memset(after_, 0, ranges.size() * 4 * sizeof after_[0]);
}

#if defined(__SSE2__)
namespace {

// The mixed-span loop for a fixed number of counted colours (0 for any number), so the
// colour ranges and their tallies stay in registers. Returns the texels left unchanged.
template <int kColours>
int FillMixedLanes(engine::Rgba8* px, int n, std::uint32_t setBits, std::uint32_t keepBits, bool constant,
                   const std::vector<ColorRange>& ranges, std::uint32_t* before, std::uint32_t* after) {
  const __m128i set = _mm_set1_epi32(static_cast<int>(setBits)), keep = _mm_set1_epi32(static_cast<int>(keepBits));
  const __m128i zero = _mm_setzero_si128();
  const std::size_t colours = kColours > 0 ? static_cast<std::size_t>(kColours) : ranges.size();
  // An array needs at least one element, so the any-number case holds one unused slot; the loop
  // below also checks the real count because there may be no ranges at all.
  constexpr std::size_t kHeld = kColours > 0 ? static_cast<std::size_t>(kColours) : 1;
  __m128i lo[kHeld], hi[kHeld], was[kHeld], now[kHeld];
  for (std::size_t c = 0; c < kHeld && c < colours; ++c) {
    lo[c] = Splat(ranges[c].lo);
    hi[c] = Splat(ranges[c].hi);
    was[c] = now[c] = zero;
  }
  __m128i sameLanes = zero;
  for (int i = 0; i + 4 <= n; i += 4) {
    auto* p = reinterpret_cast<__m128i*>(px + i);
    const __m128i t = _mm_loadu_si128(p);
    const __m128i next = _mm_or_si128(_mm_and_si128(t, keep), set);
    sameLanes = _mm_sub_epi32(sameLanes, _mm_cmpeq_epi32(t, next));
    if constexpr (kColours > 0) {
      for (std::size_t c = 0; c < kHeld; ++c) {
        was[c] = _mm_sub_epi32(was[c],
                               _mm_cmpeq_epi32(_mm_or_si128(_mm_subs_epu8(lo[c], t), _mm_subs_epu8(t, hi[c])), zero));
        // With every channel written, all results are the same value, so CountChanges derives
        // these matches from the mixed texel total instead.
        if (!constant)
          now[c] = _mm_sub_epi32(
              now[c], _mm_cmpeq_epi32(_mm_or_si128(_mm_subs_epu8(lo[c], next), _mm_subs_epu8(next, hi[c])), zero));
      }
    } else {
      for (std::size_t c = 0; c < colours; ++c) {
        const __m128i l = Splat(ranges[c].lo), h = Splat(ranges[c].hi);
        Tally(before + 4 * c, t, l, h);
        if (!constant) Tally(after + 4 * c, next, l, h);
      }
    }
    _mm_storeu_si128(p, next);
  }
  // The members already hold tallies from earlier spans, so the register totals are added to them,
  // not stored over them.
  if constexpr (kColours > 0) {
    for (std::size_t c = 0; c < kHeld; ++c) {
      auto* b = reinterpret_cast<__m128i*>(before + 4 * c);
      auto* a = reinterpret_cast<__m128i*>(after + 4 * c);
      _mm_storeu_si128(b, _mm_add_epi32(_mm_loadu_si128(b), was[c]));
      _mm_storeu_si128(a, _mm_add_epi32(_mm_loadu_si128(a), now[c]));
    }
  }
  alignas(16) std::uint32_t s[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(s), sameLanes);
  return static_cast<int>(s[0] + s[1] + s[2] + s[3]);
}

}  // namespace
#endif

int OpaqueFill::FillVector(engine::Rgba8* px, int n) {
#if defined(__SSE2__)
  switch (ranges_.size()) {
    case 1:
      return FillMixedLanes<1>(px, n, set_, keep_, constant_, ranges_, before_, after_);
    case 2:
      return FillMixedLanes<2>(px, n, set_, keep_, constant_, ranges_, before_, after_);
    case 3:
      return FillMixedLanes<3>(px, n, set_, keep_, constant_, ranges_, before_, after_);
    case 4:
      return FillMixedLanes<4>(px, n, set_, keep_, constant_, ranges_, before_, after_);
    default:
      return FillMixedLanes<0>(px, n, set_, keep_, constant_, ranges_, before_, after_);
  }
#else
  (void)px;
  (void)n;
  return 0;
#endif
}

bool OpaqueFill::AllEqual(const engine::Rgba8* px, int n, std::uint32_t value) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(value));
  __m128i all = _mm_set1_epi32(-1), all2 = all;
  for (; i + 8 <= n; i += 8) {
    all = _mm_and_si128(all, _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i)), v));
    all2 = _mm_and_si128(all2, _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i + 4)), v));
  }
  for (; i + 4 <= n; i += 4)
    all = _mm_and_si128(all, _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i)), v));
  // Mismatches are gathered over the whole vector part and tested once: 16 bytes per register, so
  // all 16 mask bits must be set.
  if (_mm_movemask_epi8(_mm_and_si128(all, all2)) != 0xffff) return false;
#endif
  for (; i < n; ++i)
    if (Pack(px[i]) != value) return false;
  return true;
}

// Expects a first texel that the fill changes, so every leading texel equal to it counts as
// changed without a further check.
int OpaqueFill::FillOver(engine::Rgba8* px, int n, std::uint32_t first) {
  const std::uint32_t next = (first & keep_) | set_;
  int i = 0;
#if defined(__SSE2__)
  const __m128i was = _mm_set1_epi32(static_cast<int>(first)), now = _mm_set1_epi32(static_cast<int>(next));
  for (; i + 8 <= n; i += 8) {
    auto* p = reinterpret_cast<__m128i*>(px + i);
    const __m128i same =
        _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(p), was), _mm_cmpeq_epi32(_mm_loadu_si128(p + 1), was));
    // A group of eight with any mismatch is left unwritten; the scalar loop below then finds the
    // exact texel where the run ends.
    if (_mm_movemask_epi8(same) != 0xffff) break;
    _mm_storeu_si128(p, now);
    _mm_storeu_si128(p + 1, now);
  }
#endif
  for (; i < n && Pack(px[i]) == first; ++i) px[i] = Unpack(next);
  // The leading texels went from `first` to `next`, as FillChanged counts a uniform span.
  if (first != pendingValue_) {
    // The old run must be settled before its value is replaced, because CountPending reads that
    // value to classify it.
    CountPending();
    pendingValue_ = first;
  }
  pending_ += i;
  changed_ += i;
  // FillMixed adds its own changes to the running total, so only the leading run was added above.
  // With n = 10, nine leading texels and a last one already painted, this returns 9 + 0.
  return i == n ? n : i + FillMixed(px + i, n - i);
}

void OpaqueFill::CountPending() {
  if (pending_ == 0) return;
  const engine::Rgba8 was = Unpack(pendingValue_), now = Unpack((pendingValue_ & keep_) | set_);
  // One classification serves the whole run: 5 pending texels that enter a range add 5, those that
  // leave it subtract 5, and those matching both before and after add nothing.
  for (std::size_t c = 0; c < ranges_.size(); ++c)
    change_[c] += (InRange(now, ranges_[c]) ? pending_ : 0) - (InRange(was, ranges_[c]) ? pending_ : 0);
  pending_ = 0;
}

void OpaqueFill::FillChanged(engine::Rgba8* px, int n, std::uint32_t before, std::uint32_t after) {
  if (before != pendingValue_) {
    CountPending();
    pendingValue_ = before;
  }
  pending_ += n;
  const engine::Rgba8 now = Unpack(after);
  int i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(after));
  for (; i + 8 <= n; i += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i + 4), v);
  }
#endif
  std::fill(px + i, px + n, now);
  changed_ += n;
}

int OpaqueFill::FillMixed(engine::Rgba8* px, int n) {
  static_assert(sizeof(engine::Rgba8) == 4);
#if defined(__SSE2__)
  const int vectored = n / 4 * 4;
#else
  const int vectored = 0;
#endif
  int same = vectored > 0 ? FillVector(px, vectored) : 0;
  const std::size_t colours = ranges_.size();
  // The last n % 4 texels go into lane 0 of each range, which is enough because the lanes are
  // summed in the end.
  for (int i = vectored; i < n; ++i) {
    const std::uint32_t t = Pack(px[i]);
    const std::uint32_t next = (t & keep_) | set_;
    same += t == next ? 1 : 0;
    const engine::Rgba8 before = Unpack(t), after = Unpack(next);
    for (std::size_t c = 0; c < colours; ++c) {
      before_[4 * c] += InRange(before, ranges_[c]) ? 1u : 0u;
      if (!constant_) after_[4 * c] += InRange(after, ranges_[c]) ? 1u : 0u;
    }
    px[i] = Unpack(next);
  }
  // Unchanged texels are included, since the before tallies include them too and their matches
  // must cancel out.
  mixed_ += n;
  changed_ += n - same;
  return n - same;
}

// Overwrites out with totals since construction. Nothing but the pending run is reset, so a
// repeated call without fills in between gives the same values.
void OpaqueFill::CountChanges(long long* out) {
  CountPending();
  const engine::Rgba8 end = Unpack(set_);
  for (std::size_t c = 0; c < ranges_.size(); ++c) {
    long long before = 0, after = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      before += before_[4 * c + k];
      after += after_[4 * c + k];
    }
    // For example, 12 mixed texels of which 5 matched before, ending on a matching colour, give 12
    // - 5 = 7 on top of the uniform changes.
    if (constant_) after = InRange(end, ranges_[c]) ? mixed_ : 0;
    out[c] = change_[c] + after - before;
  }
}

}  // namespace paint
