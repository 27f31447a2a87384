/*
 * Exercises the three kinds of callback list: Signal, which calls each callback in turn, Hook,
 * which passes a value through functions, and Response, whose listeners can be cleared together.
 * Most care goes to callbacks that change or destroy the signal while it is calling them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/events/Hook.h"
#include "engine/events/Response.h"
#include "engine/events/Signal.h"

namespace {

TEST(Signal, CallsInOrderAddedAndStopsCallingRemovedOnes) {
  engine::Signal<float> changed;
  std::vector<std::string> calls;
  changed.Add([&](float v) { calls.push_back("A" + std::to_string(int(v))); });
  auto second = changed.Add([&](float v) { calls.push_back("B" + std::to_string(int(v))); });
  changed(7);
  changed.Remove(second);
  changed(8);
  EXPECT_EQ(calls, (std::vector<std::string>{"A7", "B7", "A8"}));
}

TEST(Signal, AddingAndRemovingWhileRunningIsSafe) {
  engine::Signal<> signal;
  std::vector<std::string> calls;
  // The callback captures these by reference and is made before either id is known; both are
  // filled in by the time the signal is raised.
  engine::CallbackId self = 0, later = 0;
  self = signal.Add([&] {
    calls.push_back("self");
    signal.Remove(self);
    signal.Remove(later);
    signal.Add([&] { calls.push_back("added"); });
  });
  later = signal.Add([&] { calls.push_back("later"); });
  signal();
  // Removal takes effect at once, so later is skipped in the same raise, while a callback added
  // during a raise waits for the next one.
  EXPECT_EQ(calls, std::vector<std::string>{"self"});
  signal();
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
  EXPECT_EQ(signal.size(), 1u);
}

TEST(Signal, ACallbackMayDestroyTheSignalItRunsIn) {
  auto owner = std::make_unique<engine::Signal<>>();
  int later = 0;
  // The signal is destroyed by its own first callback, so the raise must not touch it afterwards,
  // not even to reach the second.
  owner->Add([&] { owner.reset(); });
  owner->Add([&] { ++later; });
  (*owner)();
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(later, 0) << "the raise ends with its signal";
}

TEST(Hook, EveryFunctionSeesTheProposedValueAndTheLastWins) {
  engine::Hook<float> verify;
  EXPECT_FLOAT_EQ(verify.Apply(42), 42) << "an empty hook leaves the value";
  std::vector<float> seen;
  verify.Add([&](float v) {
    seen.push_back(v);
    return v * 2;
  });
  verify.Add([&](float v) {
    seen.push_back(v);
    return v + 1;
  });
  // Each function is given 10 and not the other's result: the first returns 20, the second 11, and
  // the last answer stands. Chaining them would give 21.
  EXPECT_FLOAT_EQ(verify.Apply(10), 11);
  EXPECT_EQ(seen, (std::vector<float>{10, 10}));
}

TEST(Response, RemoveAllListenersRemovesCodeListeners) {
  engine::Response<int> response;
  int sum = 0;
  response.AddListener([&](int v) { sum += v; });
  response.Invoke(3);
  response.RemoveAllListeners();
  response.Invoke(4);
  EXPECT_EQ(sum, 3);
}

}  // namespace
