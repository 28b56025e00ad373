#include "paint/RowBoundsCache.h"

#include <algorithm>
#include <bit>

namespace paint {

std::size_t RowBoundsCache::Slot(const RowBoundsKey& key) {
  // The centre alone: a point's stamps differ in radius, so its next stamp finds this one.
  std::uint64_t h = std::bit_cast<std::uint64_t>(key.p0x) * 0x9E3779B97F4A7C15ull;
  h ^= std::bit_cast<std::uint64_t>(key.p0y) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  h *= 0xBF58476D1CE4E5B9ull;
  return static_cast<std::size_t>(h >> 54) % kSlots;
}

const std::int32_t* RowBoundsCache::Find(const RowBoundsKey& key) const {
  const Entry& e = entries_[Slot(key)];
  return e.used && e.key == key ? e.bounds.data() : nullptr;
}

void RowBoundsCache::Store(const RowBoundsKey& key, const std::int32_t* bounds) {
  Entry& e = entries_[Slot(key)];
  e.key = key;
  e.used = true;
  e.previous.swap(e.bounds);
  e.bounds.assign(bounds, bounds + 2 * static_cast<std::size_t>(std::max(0, key.last - key.first + 1)));
}

}  // namespace paint
