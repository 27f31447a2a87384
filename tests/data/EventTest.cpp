/*
 * These tests pin down how an event calls its registered listeners: newest first, while responses
 * may add, remove or deactivate listeners, throw, or raise further events. Listeners join and
 * leave the event's list as they become active and inactive. Each test builds listeners through
 * one helper, raises the event and compares the recorded names, whose order is the order of the
 * calls. Variables are covered as well, since setting one raises the event attached to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "src/data/Event.h"
#include "src/data/EventListener.h"
#include "src/data/FloatVariable.h"
#include "tests/support/WorldTest.h"

namespace promenade {
namespace {

class EventTest : public testing::WorldTest {
 protected:
  // A listener on its own scene object; its response records its name.
  EventListener& Listener(const std::string& name, bool active = true) {
    // Created inactive so that the event and the response are in place before the listener is
    // enabled; enabling it without an event would log a warning and register nothing.
    auto& object = world.CreateGameObject(name, nullptr, false);
    auto& listener = object.AddComponent<EventListener>();
    listener.listenedEvent = event;
    // The recording callback is added first, so a test that adds another callback to the same
    // response still sees the name, even if that second callback throws.
    listener.response.AddListener([this, name] { calls.push_back(name); });
    object.SetActive(active);
    return listener;
  }

  // Owned by the World, so it outlives the listeners when the scene goes.
  Event& event = world.Own(std::make_unique<Event>());
  std::vector<std::string> calls;
};

TEST_F(EventTest, RunsTheNewestRegistrationFirst) {
  Listener("A");
  Listener("B");
  Listener("C");
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(EventTest, ARegistrationTwiceRunsTwiceAndOneUnregisterLeavesOne) {
  auto& a = Listener("A");
  // Activation has already registered A once, so this makes a second entry for the same listener.
  event.Register(a);
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "A"}));
  event.Unregister(a);
  calls.clear();
  event.Raise();
  EXPECT_EQ(calls, std::vector<std::string>{"A"});
}

TEST_F(EventTest, ListenersRegisterExactlyWhileActive) {
  auto& a = Listener("A", false);
  EXPECT_TRUE(event.listeners().empty()) << "an inactive listener is not registered";
  // On, off and on again must leave one entry, which shows that each deactivation takes out what
  // the activation before it put in.
  a.gameObject().SetActive(true);
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  EXPECT_EQ(event.listeners().size(), 1u);
  a.SetEnabled(false);
  EXPECT_TRUE(event.listeners().empty());
}

TEST_F(EventTest, AResponseThatDeactivatesItsOwnListenerLetsTheLowerOnesRun) {
  Listener("A");
  auto& b = Listener("B");
  Listener("C");
  // B takes itself out of the list during its own call. C at index 2 has run, B leaves index 1,
  // and the walk must still reach A at index 0.
  b.response.AddListener([&] { b.gameObject().SetActive(false); });
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"C", "B", "A"}));
  calls.clear();
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"C", "A"}));
}

TEST_F(EventTest, AResponseThatUnregistersOthersKeepsTheWalkInsideTheList) {
  Listener("A");
  auto& b = Listener("B");
  auto& c = Listener("C");
  Listener("D");
  auto& e = Listener("E");
  // E hides itself and the three below it: the walk goes on at D's old place,
  // which now lies past the end of the list.
  e.response.AddListener([&] {
    for (auto* listener : {&b, &c, &e}) listener->gameObject().SetActive(false);
  });
  event.Raise();
  // The list shrinks from five entries to A and D while the walk stands at index 4. D now sits at
  // index 1, and both survivors must run exactly once.
  EXPECT_EQ(calls, (std::vector<std::string>{"E", "D", "A"}));
}

TEST_F(EventTest, AListenerRegisteredDuringTheWalkRunsFromTheNextRaise) {
  // Created before A but inactive, so its registration happens during the first raise and lands
  // behind A, where a walk towards the front no longer comes by.
  auto& late = Listener("late", false);
  auto& a = Listener("A");
  a.response.AddListener([&] { late.gameObject().SetActive(true); });
  event.Raise();
  EXPECT_EQ(calls, std::vector<std::string>{"A"});
  event.Raise();
  // The first A is left over from the first raise, as the record is not cleared. The second raise
  // adds late, now the newest, and then A.
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "late", "A"}));
}

TEST_F(EventTest, AFailingResponseIsReportedAndTheOthersStillRun) {
  Listener("A");
  auto& b = Listener("B");
  b.response.AddListener([] { throw std::runtime_error("broken"); });
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"}));
  // The log entry names the scene object, which is how a failing response can be traced to its
  // listener.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "EventListener.OnEventRaised on \"B\": broken"));
}

TEST_F(EventTest, WritesTheDebugLineOnlyWhenAsked) {
  event.SetName("OnPOIChanged");
  event.Raise();
  EXPECT_TRUE(log.entries().empty());
  event.debug = true;
  event.Raise();
  EXPECT_EQ(log.Lines(engine::LogLevel::Info), std::vector<std::string>{"Event OnPOIChanged raised"});
}

TEST_F(EventTest, AListenerWithoutEventWarnsAndRegistersNothing) {
  auto& object = world.CreateGameObject("Display", nullptr, false);
  object.AddComponent<EventListener>();
  // Enabling and disabling each look for the event, so one round trip gives two warnings and no
  // exception.
  object.SetActive(true);
  object.SetActive(false);
  EXPECT_EQ(log.Lines(engine::LogLevel::Warning),
            (std::vector<std::string>{"EventListener:OnEnable : missing target event reference on gameobject : Display",
                                      "EventListener:OnDisable : missing target event reference on gameobject : Display"}));
}

TEST_F(EventTest, SettingAVariableStoresThenRaisesEveryTime) {
  FloatVariable blend;
  blend.SetOnValueChanged(event);
  std::vector<float> seen;
  // The callback reads the variable instead of taking an argument, so it proves that the value is
  // stored before the event is raised.
  Listener("A").response.AddListener([&] { seen.push_back(blend.Value()); });
  blend.SetValue(0.5f);
  blend.SetValue(0.5f);
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.5f})) << "the same value raises again; listeners see the new value";
}

TEST_F(EventTest, AVariableWithoutLiveEventOnlyStores) {
  FloatVariable blend;
  blend.SetValue(0.25f);
  {
    // This event is destroyed at the closing brace while the variable still refers to it. Setting
    // the variable afterwards must store the value and raise nothing.
    Event gone;
    blend.SetOnValueChanged(gone);
  }
  blend.SetValue(0.75f);
  EXPECT_EQ(blend.Value(), 0.75f);
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(EventTest, EventsRaisingEachOtherStopAtABoundedDepthWithTheCycleNamed) {
  event.SetName("a");
  Event& b = world.Own(std::make_unique<Event>());
  b.SetName("b");
  FloatVariable level;
  level.SetOnValueChanged(b);
  Listener("A");
  // Closes the loop: raising a sets the level, which raises b, whose listener raises a again. This
  // listener is newer than A, so the loop goes deeper before A gets its turn.
  Listener("SetLevel").response.AddListener([&] { level.SetValue(1); });
  auto& back = world.CreateGameObject("RaiseA", nullptr, false);
  auto& raiseA = back.AddComponent<EventListener>();
  raiseA.listenedEvent = b;
  raiseA.response.AddListener([this] { event.Raise(); });
  back.SetActive(true);

  event.Raise();
  EXPECT_EQ(log.Lines(engine::LogLevel::Error),
            std::vector<std::string>{"Events raise each other in a cycle: a -> b -> a; stopped after 32 nested raises"});
  // The 32 nested raises alternate between a and b, 16 each, and the 33rd, again of a, is refused.
  // A's calls come while the nesting unwinds, one for each of the 16 raises of a.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "A"), 16) << "each raise of a that was let through ran all its listeners";

  // With this listener off, b has nobody to call and the cycle is broken. The next raise shows
  // that the depth count went back down, because a leftover count would stop it again and log a
  // second error.
  back.SetActive(false);
  calls.clear();
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"SetLevel", "A"})) << "raises run again once the cycle has unwound";
  EXPECT_EQ(log.Lines(engine::LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace promenade
