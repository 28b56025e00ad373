#pragma once
// The row bounds of recent stamp footprints, one slot per stamp centre. A blooming point is
// stamped again with a larger radius, skipping the disc of its previous stamp: that disc's
// bounds are the previous stamp's own, so they are looked up here instead of solved again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace paint {

// Everything row bounds are computed from: equal keys give equal bounds, whichever region or
// stamp they came from.
struct RowBoundsKey {
  double p0x = 0, p0y = 0, slope = 0, invH00 = 0, h00 = 0, detH = 0, s2 = 0;
  int first = 0, last = -1, width = 0;
  bool operator==(const RowBoundsKey&) const = default;
};

class RowBoundsCache {
 public:
  // The bounds stored under `key` (2 × (last - first + 1) values), or nullptr. They stay valid
  // across the next Store into the same slot (a stamp reads its inner disc's bounds while it
  // stores its own), and no longer.
  const std::int32_t* Find(const RowBoundsKey& key) const;
  // Keeps `bounds` under `key`, in the slot of its centre (replacing what was there).
  void Store(const RowBoundsKey& key, const std::int32_t* bounds);

 private:
  // A few times the longest bloom ring of points, so points rarely share a slot.
  static constexpr std::size_t kSlots = 1024;
  struct Entry {
    RowBoundsKey key;
    bool used = false;
    std::vector<std::int32_t> bounds;
    std::vector<std::int32_t> previous;  // the bounds stored before, kept for one more Store
  };
  static std::size_t Slot(const RowBoundsKey& key);
  std::array<Entry, kSlots> entries_;
};

}  // namespace paint
