// The list shuffler's draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "presentation/ListShuffler.h"

namespace {

class ListShufflerTest : public ::testing::Test {
 protected:
  // The recording source captures this fixture, so it must be detached before the fixture is gone.
  ~ListShufflerTest() override { engine::Random::SetIntSource(nullptr); }
  // Records every draw and answers with its lower bound.
  void RecordDraws() {
    engine::Random::SetIntSource([this](int lo, int hi) {
      draws.emplace_back(lo, hi);
      return lo;
    });
  }
  // The (lo, hi) bounds of each draw, in call order.
  std::vector<std::pair<int, int>> draws;
};

TEST_F(ListShufflerTest, EmptyAndSingleCollectionsDrawNothing) {
  RecordDraws();
  std::vector<int> empty;
  std::vector<int> one{7};
  ListShuffler::ShuffleList(empty);
  ListShuffler::ShuffleArray(one);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(one, std::vector<int>{7});
  EXPECT_TRUE(draws.empty());
}

TEST_F(ListShufflerTest, ThreeElementsDrawTwiceFromTheEnd) {
  RecordDraws();
  std::vector<std::string> list{"a", "b", "c"};
  ListShuffler::ShuffleList(list);
  // The upper bound is exclusive and shrinks with the unplaced elements: {0, 3} picks for the last
  // slot, {0, 2} for the middle one, and the first needs no draw.
  EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{0, 3}, {0, 2}}));
  // Always the lower bound: [a,b,c] -> [c,b,a] -> [b,c,a].
  EXPECT_EQ(list, (std::vector<std::string>{"b", "c", "a"}));

  // Drops the list's draws so the array's can be compared on their own.
  draws.clear();
  std::array<char, 3> array{'a', 'b', 'c'};
  ListShuffler::ShuffleArray(array);
  EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{0, 3}, {0, 2}}));
  EXPECT_EQ(array, (std::array<char, 3>{'b', 'c', 'a'}));
}

TEST_F(ListShufflerTest, EveryOrderOfThreeComesUpWithTheSharedGenerator) {
  // No recording source is set here, and the fixed seed makes the 600 shuffles repeatable.
  engine::Random::InitState(42);
  std::vector<std::vector<int>> seen;
  for (int i = 0; i < 600; ++i) {
    std::vector<int> v{1, 2, 3};
    ListShuffler::ShuffleList(v);
    if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    // Sorting a copy shows that a shuffle neither loses nor duplicates an element.
    ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
  }
  // Three distinct elements have 3! = 6 orders, about 100 shuffles for each.
  EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
