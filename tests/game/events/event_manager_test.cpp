// The event hub: order, arguments, copy-on-write raises, duplicate pairs, failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/events/event_manager.hpp"

using game::EventManager;

namespace {

// Log of handler calls in the order they ran, shared by the listeners because their handlers have
// no other way to report. SetUp empties it.
std::vector<std::string> calls;

// Subscriber that logs under its own name. The flags change only OnFinish: Listener{"bad", false,
// true} logs and then throws.
struct Listener {
  std::string name;
  bool unsubscribeSelf = false;
  bool fail = false;
  // The entry is pushed before the flags are looked at, so a call that unsubscribes or throws
  // still shows up in the log.
  void OnFinish(int level) {
    calls.push_back(name + ":" + std::to_string(level));
    if (unsubscribeSelf) EventManager::onFinishedLevel.Unsubscribe(this, &Listener::OnFinish);
    if (fail) throw std::runtime_error("handler failed");
  }
  void OnOther(int level) { calls.push_back(name + " other:" + std::to_string(level)); }
  void OnStart() { calls.push_back(name + ":start"); }
};

// The event lists are static and keep pointers to listeners that live on a test's stack. TearDown
// resets them so that no later test raises into dead objects; SetUp does the same for anything
// left by code outside this fixture.
class EventManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EventManager::ResetForTests();
    calls.clear();
  }
  void TearDown() override { EventManager::ResetForTests(); }
};

}  // namespace

TEST_F(EventManagerTest, RaiseWithoutSubscribersDoesNothing) {
  EXPECT_NO_THROW(EventManager::TriggerTransport());
  EXPECT_NO_THROW(EventManager::FinishLevel(3));
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, SubscribersAreCalledInOrderWithTheArgument) {
  Listener a{"a"}, b{"b"}, c{"c"}, d{"d"};
  for (Listener* l : {&a, &b, &c, &d})
    EventManager::onFinishedLevel.Subscribe(l, &Listener::OnFinish);
  EventManager::FinishLevel(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:5", "b:5", "c:5", "d:5"}));
}

// The first raise has to finish with the list it started with: a removes itself while running, yet
// b is neither skipped nor called twice.
TEST_F(EventManagerTest, UnsubscribingInsideAHandlerChangesOnlyLaterRaises) {
  Listener a{"a", true}, b{"b"};
  EventManager::onFinishedLevel.Subscribe(&a, &Listener::OnFinish);
  EventManager::onFinishedLevel.Subscribe(&b, &Listener::OnFinish);
  EventManager::FinishLevel(1);
  EventManager::FinishLevel(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
}

TEST_F(EventManagerTest, SubscribingInsideAHandlerJoinsTheNextRaise) {
  Listener late{"late"};
  // Subscribes late every time it runs. The second raise therefore adds a second entry, but still
  // logs late:start once, because that entry only counts from a third raise.
  struct Recruiter {
    Listener* late;
    void OnStart() {
      calls.push_back("recruiter");
      EventManager::onStartLevel.Subscribe(late, &Listener::OnStart);
    }
  } recruiter{&late};
  EventManager::onStartLevel.Subscribe(&recruiter, &Recruiter::OnStart);
  EventManager::StartLevel();
  EXPECT_EQ(calls, (std::vector<std::string>{"recruiter"}));
  calls.clear();
  EventManager::StartLevel();
  EXPECT_EQ(calls, (std::vector<std::string>{"recruiter", "late:start"}));
}

TEST_F(EventManagerTest, SubscriptionsAreIdentifiedByObjectAndHandler) {
  Listener a{"a"}, b{"b"};
  // Must be a reference: a copy would take the subscriptions while FinishLevel raises the real
  // list.
  auto& ev = EventManager::onFinishedLevel;
  ev.Subscribe(&a, &Listener::OnFinish);
  ev.Subscribe(&a, &Listener::OnFinish);  // twice: called twice
  ev.Subscribe(&a, &Listener::OnOther);   // same object, other handler
  ev.Subscribe(&b, &Listener::OnFinish);
  EventManager::FinishLevel(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:7", "a:7", "a other:7", "b:7"}));

  calls.clear();
  // The list goes from four entries to three: one of a's two OnFinish entries leaves, and its
  // OnOther entry stays.
  ev.Unsubscribe(&a, &Listener::OnFinish);  // removes one entry only
  EventManager::FinishLevel(8);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:8", "a other:8", "b:8"}));

  Listener never{"never"};
  size_t before = ev.Count();
  // A pair that was never subscribed is ignored, without an exception and without removing someone
  // else's entry.
  ev.Unsubscribe(&never, &Listener::OnFinish);
  EXPECT_EQ(ev.Count(), before);
}

TEST_F(EventManagerTest, UnsubscribeRemovesTheLastEqualEntry) {
  Listener a{"a"}, b{"b"};
  auto& ev = EventManager::onFinishedLevel;
  ev.Subscribe(&a, &Listener::OnFinish);
  ev.Subscribe(&b, &Listener::OnFinish);
  ev.Subscribe(&a, &Listener::OnFinish);
  // The list is a, b, a here. Removing the first a would give b:1, a:1, so the order of the log
  // tells which entry went.
  ev.Unsubscribe(&a, &Listener::OnFinish);
  EventManager::FinishLevel(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1"}));
}

TEST_F(EventManagerTest, AFailingHandlerEndsTheRaiseAndReachesTheCaller) {
  Listener a{"a"}, bad{"bad", false, true}, c{"c"};
  for (Listener* l : {&a, &bad, &c})
    EventManager::onFinishedLevel.Subscribe(l, &Listener::OnFinish);
  // The exception leaves FinishLevel itself, and c, subscribed after bad, is not called in that
  // raise.
  EXPECT_THROW(EventManager::FinishLevel(4), std::runtime_error);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:4", "bad:4"}));
}

TEST_F(EventManagerTest, EveryRaiserPassesItsArgumentToItsOwnList) {
  std::vector<std::string> got;
  // Lambdas cannot be compared, so the address of token stands in as both object and handler. The
  // same pair is used in five lists and must match again to unsubscribe.
  int token = 0;
  EventManager::onGravityChange.Subscribe(
      &token, &token, [&](int v) { got.push_back("gravity " + std::to_string(v)); });
  EventManager::onChangeAppearance.Subscribe(
      &token, &token, [&](bool v) { got.push_back(v ? "visible" : "hidden"); });
  EventManager::onUnlockedLevel.Subscribe(
      &token, &token, [&](int v) { got.push_back("unlock " + std::to_string(v)); });
  EventManager::onColorChange.Subscribe(
      &token, &token, [&](int v) { got.push_back("colour " + std::to_string(v)); });
  EventManager::onGameOver.Subscribe(&token, &token, [&] { got.push_back("over"); });
  EventManager::ChangeGravity(2);
  EventManager::ChangeAppearance(false);
  EventManager::UnlockLevel(4);
  EventManager::ChangeColor(8);
  EventManager::GameOver();
  EventManager::StartLevel();  // nobody listens
  EXPECT_EQ(got, (std::vector<std::string>{"gravity 2", "hidden", "unlock 4", "colour 8", "over"}));
  EventManager::onColorChange.Unsubscribe(&token, &token);
  EventManager::ChangeColor(1);
  // Still five entries: the StartLevel raise added nothing, and neither did the colour change
  // after its handler was removed.
  EXPECT_EQ(got.size(), 5u);
}
