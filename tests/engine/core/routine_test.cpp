// Routines: waits in scaled game time, the next frame and the end of the frame, their
// place in the frame, who stops them (and who does not), failures, nesting.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testing_support::Harness;

namespace {

// Drives small coroutines through a Harness frame by frame and compares what they wrote to a
// shared event log with the exact sequence expected. A test makes a Runner, starts a routine on
// it, directly or from its Start hook, and calls Step; Note stamps the event with the current
// frame number. StartRoutine runs the body up to its first wait at once, so events written before
// the first Step carry frame 0. The fixture clears the log and the live counter before a test and,
// after shutdown, checks that no coroutine body is still suspended.
std::vector<std::string> events;

// The prefix ties an event to its frame, so one list comparison checks order and timing together:
// a Ticker("a") resumed in frame 2 adds "2:a".
void Note(const std::string& what) {
  events.push_back(std::to_string(Time::frameCount()) + ":" + what);
}

class Runner : public Component {
  SCRIBBALL_TYPE(Runner)
 public:
  static void Describe(TypeBuilder<Runner>&) {}
  // Called in Start, not when assigned, so the coroutine is created in the component's first
  // frame. It receives the Runner so that the routine can start others on it.
  std::function<Routine(Runner*)> onStart;
  bool noteFrames = false;
  void Start() override {
    if (onStart) StartRoutine(onStart(this));
  }
  void Update() override {
    if (noteFrames) Note("Update");
  }
  void LateUpdate() override {
    if (noteFrames) Note("LateUpdate");
  }
};

// Counts coroutine frames that are still alive (a local of every routine below).
int liveFrames = 0;
// The destructor runs when the body ends, when it throws, or when a suspended coroutine is
// destroyed, so the count falls back to zero only if stopped routines are really destroyed.
// Copying is deleted to keep one decrement per increment.
struct FrameGuard {
  FrameGuard() { ++liveFrames; }
  ~FrameGuard() { --liveFrames; }
  FrameGuard(const FrameGuard&) = delete;
  FrameGuard& operator=(const FrameGuard&) = delete;
};

// The label is taken by value because the coroutine keeps its parameters across waits; a reference
// to the caller's temporary string would dangle after the first suspension.
Routine WaitThenNote(float seconds, std::string label) {
  FrameGuard guard;
  co_await WaitForSeconds{seconds};
  Note(label);
}

Routine Ticker(std::string label) {
  FrameGuard guard;
  // Never ends by itself, so a tick missing from the log means that something outside stopped the
  // routine.
  for (;;) {
    Note(label);
    co_await NextFrame{};
  }
}

Routine FrameAndEnd() {
  FrameGuard guard;
  Note("routine start");
  co_await NextFrame{};
  Note("routine next frame");
  co_await EndOfFrame{};
  Note("routine end of frame");
  // Requested while the end of frame is already being handled, so it must wait for the end of the
  // following frame instead of resuming in the same pass.
  co_await EndOfFrame{};
  Note("routine second end of frame");
}

Routine Thrower() {
  FrameGuard guard;
  co_await NextFrame{};
  throw std::runtime_error("the rope snapped");
}

Routine DeactivateSelf(SceneObject* self) {
  FrameGuard guard;
  co_await NextFrame{};
  self->SetActive(false);
  Note("after deactivating");
  // Deactivation does not cut the running body short: the note above is still written, and the
  // routine ends here because this wait is never resumed.
  co_await NextFrame{};
  Note("never");
}

Routine Outer(Runner* self) {
  FrameGuard guard;
  Note("outer");
  co_await NextFrame{};
  self->StartRoutine(WaitThenNote(0, "inner"));
  Note("outer again");
}

Routine Child(std::string label, int frames) {
  FrameGuard guard;
  for (int i = 0; i < frames; ++i) {
    Note(label + " " + std::to_string(i));
    co_await NextFrame{};
  }
}

Routine FailingChild() {
  FrameGuard guard;
  co_await NextFrame{};
  throw std::runtime_error("child failed");
}

Routine Parent() {
  FrameGuard guard;
  Note("parent begins");
  co_await Child("child", 2);
  Note("parent between");
  co_await Child("second", 1);
  co_await Routine{};  // an empty routine is done at once
  Note("parent ends");
}

Routine CatchingParent() {
  FrameGuard guard;
  try {
    co_await FailingChild();
  } catch (const std::exception& e) {
    Note(std::string("caught ") + e.what());
  }
  // The wait stands after the try block because C++ does not allow co_await inside a catch
  // handler. It also shows that a parent can go on waiting normally after a caught failure.
  co_await NextFrame{};
  Note("went on");
}

Routine UncaughtParent() {
  FrameGuard guard;
  co_await FailingChild();
  Note("never");
}

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    events.clear();
    liveFrames = 0;
  }
  void TearDown() override {
    // Shutdown is explicit because the member h is destroyed only after TearDown; routines still
    // ticking at the end of a test would otherwise be counted as leaks.
    h.Shutdown();
    EXPECT_EQ(liveFrames, 0) << "routine frames leaked";
  }
  Harness h;
  Runner* Make(const std::string& name = "runner") {
    return h.Create(name)->AddComponent<Runner>();
  }
  // The frame in which a labelled event happened, or -1.
  int FrameOf(const std::string& label) const {
    // Gives the first match only. The entry is split at its first colon, so "30:half a second"
    // yields the label "half a second" and frame 30.
    for (auto& e : events)
      if (e.substr(e.find(':') + 1) == label) return std::stoi(e.substr(0, e.find(':')));
    return -1;
  }
};

}  // namespace

TEST_F(RoutineTest, WaitForSecondsUsesScaledGameTime) {
  Runner* r = Make();
  r->StartRoutine(WaitThenNote(0.5f, "half a second"));
  h.Step(29);
  EXPECT_EQ(FrameOf("half a second"), -1);
  h.Step(2);
  EXPECT_EQ(FrameOf("half a second"), 30);  // time 0.5 is reached in frame 30

  // At half speed the same wait takes twice as many frames.
  h->SetTimeScale(0.5f);
  r->StartRoutine(WaitThenNote(0.5f, "slow"));
  uint64_t from = h->frameCount();
  h.Step(70);
  // At scale 0.5 a frame of 1/60 s adds 1/120 s of game time, so 0.5 s takes 60 frames.
  EXPECT_EQ(FrameOf("slow"), static_cast<int>(from) + 60);

  // Frozen time never ends a wait; it goes on when time runs again.
  h->SetTimeScale(0);
  r->StartRoutine(WaitThenNote(0.1f, "frozen"));
  h.Step(600);
  EXPECT_EQ(FrameOf("frozen"), -1);
  h->SetTimeScale(1);
  from = h->frameCount();
  h.Step(7);
  // The 600 frozen frames added nothing to the wait, so the full 0.1 s, six frames at normal
  // speed, is still to come.
  EXPECT_EQ(FrameOf("frozen"), static_cast<int>(from) + 6);

  // A wait of zero seconds still lets a frame go by.
  r->StartRoutine(WaitThenNote(0, "zero"));
  EXPECT_EQ(FrameOf("zero"), -1);
  h.Step();
  EXPECT_EQ(FrameOf("zero"), static_cast<int>(h->frameCount()));
  EXPECT_EQ(h->routineCount(), 0u);
}

TEST_F(RoutineTest, NextFrameAndEndOfFrameKeepTheirPlaceInTheFrame) {
  Runner* r = Make();
  r->noteFrames = true;
  r->onStart = [](Runner*) { return FrameAndEnd(); };
  h.Step(3);
  // A routine waiting for the next frame resumes between Update and LateUpdate, and one waiting
  // for the end of the frame resumes after LateUpdate. Start comes before the first Update, which
  // puts "routine start" at the head of frame 1.
  EXPECT_EQ(events, (std::vector<std::string>{"1:routine start", "1:Update", "1:LateUpdate",
                                              "2:Update", "2:routine next frame", "2:LateUpdate",
                                              "2:routine end of frame", "3:Update", "3:LateUpdate",
                                              "3:routine second end of frame"}));
}

TEST_F(RoutineTest, DeactivationAndDestroyStopRoutinesButDisablingDoesNot) {
  Runner* a = Make("a");
  Runner* b = Make("b");
  Runner* c = Make("c");
  Runner* d = Make("d");
  a->StartRoutine(Ticker("a"));
  b->StartRoutine(Ticker("b"));
  c->StartRoutine(Ticker("c"));
  RoutineId stopped = d->StartRoutine(Ticker("d"));
  // A second routine on the same component shows that stopping by id ends just that one.
  RoutineId kept = d->StartRoutine(Ticker("d2"));
  EXPECT_NE(stopped, kept);
  h.Step();
  events.clear();
  a->SetEnabled(false);                // keeps ticking
  b->sceneObject()->SetActive(false);  // stops
  h->Destroy(c->sceneObject());        // stops at once
  d->StopRoutine(stopped);
  h.Step(2);
  EXPECT_EQ(events, (std::vector<std::string>{"2:a", "2:d2", "3:a", "3:d2"}));
  // Stopped stays stopped when the object comes back.
  events.clear();
  b->sceneObject()->SetActive(true);
  h.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"4:a", "4:d2"}));
  a->StopAllRoutines();
  d->StopRoutine(kept);
  d->StopRoutine(kept);  // twice is harmless
  d->StopRoutine(12345);
  h.Step();
  EXPECT_EQ(h->routineCount(), 0u);
  EXPECT_EQ(liveFrames, 0);

  // An inactive object cannot start one.
  b->sceneObject()->SetActive(false);
  // Id 0 means that no routine was started.
  EXPECT_EQ(b->StartRoutine(Ticker("b")), 0u);
  EXPECT_TRUE(Log::Contains("a routine cannot start on an inactive or destroyed object"));
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsObjectStopsAtItsNextWait) {
  Runner* r = Make();
  r->StartRoutine(DeactivateSelf(r->sceneObject()));
  h.Step(4);
  EXPECT_EQ(events, (std::vector<std::string>{"1:after deactivating"}));
  EXPECT_EQ(h->routineCount(), 0u);
  EXPECT_EQ(liveFrames, 0);
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndStoppedWhileOthersGoOn) {
  Runner* r = Make();
  r->StartRoutine(Thrower());
  r->StartRoutine(Ticker("t"));
  h.Step(3);
  // Thrower fails in frame 1, ahead of the ticker in start order, yet the ticker still notes
  // frames 1 to 3.
  EXPECT_EQ(events, (std::vector<std::string>{"0:t", "1:t", "2:t", "3:t"}));
  EXPECT_TRUE(Log::Contains("a routine of \"runner\" failed: the rope snapped"));
  EXPECT_EQ(h->routineCount(), 1u);
}

TEST_F(RoutineTest, RoutinesStartedInStartAndInsideRoutines) {
  Runner* r = Make();
  r->onStart = [](Runner* self) { return Outer(self); };
  h.Step(3);
  // The inner routine waits zero seconds from frame 2 and resumes in frame 3, not later in the
  // frame that started it.
  EXPECT_EQ(events, (std::vector<std::string>{"1:outer", "2:outer again", "3:inner"}));
}

TEST_F(RoutineTest, NestedRoutinesRunToTheEndBeforeTheirParentGoesOn) {
  Runner* r = Make();
  r->StartRoutine(Parent());
  h.Step(4);
  // A finished child hands control back within the same frame: in frame 2 the first child ends,
  // the parent notes, and the second child runs to its first wait.
  EXPECT_EQ(events, (std::vector<std::string>{"0:parent begins", "0:child 0", "1:child 1",
                                              "2:parent between", "2:second 0", "3:parent ends"}));
  EXPECT_EQ(h->routineCount(), 0u);
  EXPECT_EQ(liveFrames, 0);

  // Stopping the parent while a child waits ends both.
  events.clear();
  RoutineId id = r->StartRoutine(Parent());
  h.Step();
  // One guard belongs to the parent and one to the child it awaits.
  EXPECT_EQ(liveFrames, 2);
  r->StopRoutine(id);
  EXPECT_EQ(liveFrames, 0);
  // And so does deactivating the object.
  r->StartRoutine(Parent());
  r->sceneObject()->SetActive(false);
  EXPECT_EQ(liveFrames, 0);
}

TEST_F(RoutineTest, AChildsFailureReachesItsParent) {
  Runner* r = Make();
  r->StartRoutine(CatchingParent());
  r->StartRoutine(UncaughtParent());
  h.Step(3);
  EXPECT_EQ(events, (std::vector<std::string>{"1:caught child failed", "2:went on"}));
  EXPECT_TRUE(Log::Contains("a routine of \"runner\" failed: child failed"));
  // One error, not two: the failure caught by CatchingParent is not logged, while the one that
  // leaves UncaughtParent is.
  EXPECT_EQ(Log::Texts(LogLevel::ERROR).size(), 1u);
  EXPECT_EQ(h->routineCount(), 0u);
}
