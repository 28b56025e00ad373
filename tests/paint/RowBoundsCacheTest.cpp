#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "paint/RowBoundsCache.h"

namespace paint {
namespace {

// Keys at one centre share a slot: a lookup must only ever return bounds computed from the very
// same ellipse, radius, rows and width, or a stamp would skip the wrong disc.
TEST(RowBoundsCacheTest, OnlyAnEqualKeyFindsItsBounds) {
  const RowBoundsKey stored{10.5, 20.25, 0.1, 0.5, 2.0, 3.0, 400.0, 4, 6, 128};
  const std::vector<std::int32_t> bounds = {1, 9, 0, 10, 2, 8};
  const std::vector<std::function<void(RowBoundsKey&)>> changes = {
      [](RowBoundsKey& k) { k.slope = 0.2; }, [](RowBoundsKey& k) { k.invH00 = 0.25; },
      [](RowBoundsKey& k) { k.h00 = 4.0; },   [](RowBoundsKey& k) { k.detH = 3.5; },
      [](RowBoundsKey& k) { k.s2 = 401.0; },  [](RowBoundsKey& k) { k.first = 3; },
      [](RowBoundsKey& k) { k.last = 5; },    [](RowBoundsKey& k) { k.width = 96; },
      [](RowBoundsKey& k) { k.p0x = 10.75; }, [](RowBoundsKey& k) { k.p0y = 20.0; },
  };
  auto cache = std::make_unique<RowBoundsCache>();
  EXPECT_EQ(cache->Find(stored), nullptr);
  cache->Store(stored, bounds.data());
  const std::int32_t* found = cache->Find(stored);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::vector<std::int32_t>(found, found + 6), bounds);
  for (std::size_t i = 0; i < changes.size(); ++i) {
    RowBoundsKey other = stored;
    changes[i](other);
    EXPECT_EQ(cache->Find(other), nullptr) << "change " << i;
  }
  // The next stamp at the centre takes the slot; the earlier one is gone, not mixed up with it.
  RowBoundsKey larger = stored;
  larger.s2 = 900.0;
  larger.first = 2;
  larger.last = 3;
  const std::vector<std::int32_t> two = {5, 6, 4, 7};
  cache->Store(larger, two.data());
  EXPECT_EQ(cache->Find(stored), nullptr);
  found = cache->Find(larger);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::vector<std::int32_t>(found, found + 4), two);
}

}  // namespace
}  // namespace paint
