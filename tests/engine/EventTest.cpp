/*
 * Subscribes lambdas to events, raises them and compares the recorded calls with the expected
 * ones. The cases cover handlers that add or remove handlers during a raise, and removal by owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Event.h"

namespace engine {
namespace {

TEST(EventTest, RaisesInSubscriptionOrderAndRemovalDuringARaiseTakesEffectAtOnce) {
  Event<int> event;
  std::vector<std::string> seen;
  event.Invoke(1);  // nobody listening: nothing happens

  event.Add([&](int v) { seen.push_back("first " + std::to_string(v)); });
  Event<int>::Id selfRemover = 0;
  // Remove needs the id that Add returns, so the lambda captures the variable by reference and
  // reads it when raised.
  selfRemover = event.Add([&](int v) {
    seen.push_back("self-remover " + std::to_string(v));
    event.Remove(selfRemover);
  });
  Event<int>::Id removed = 0;
  event.Add([&](int v) {
    seen.push_back("remover " + std::to_string(v));
    event.Remove(removed);  // subscribed later: not called in this raise either
  });
  removed = event.Add([&](int v) { seen.push_back("removed " + std::to_string(v)); });
  event.Add([&](int v) {
    seen.push_back("adder " + std::to_string(v));
    event.Add([&](int w) { seen.push_back("late " + std::to_string(w)); });  // waits for the next raise
  });

  event.Invoke(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"first 2", "self-remover 2", "remover 2", "adder 2"}));
  seen.clear();
  event.Invoke(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"first 3", "remover 3", "adder 3", "late 3"}));
  // Left are first, remover, adder and two late handlers, since adder has run in two raises.
  EXPECT_EQ(event.Count(), 5);
}

TEST(EventTest, RemoveOwnerDropsOnlyThatOwnersHandlers) {
  Event<> event;
  int a = 0;
  int b = 0;
  // Owners are told apart by address; both values are 0.
  const int ownerA = 0;
  const int ownerB = 0;
  event.Add(&ownerA, [&] { ++a; });
  event.Add(&ownerB, [&] { ++b; });
  event.Add(&ownerA, [&] { ++a; });
  event.RemoveOwner(&ownerA);
  event.Invoke();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  event.Clear();
  EXPECT_FALSE(event.HasSubscribers());
}

}  // namespace
}  // namespace engine
