// Emptiness tests, array clearing, safe callbacks and routines started for a component.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/runtime.hpp"
#include "framework/utilities/zo_array.hpp"
#include "framework/utilities/zo_bool.hpp"
#include "framework/utilities/zo_corountine.hpp"
#include "framework/utilities/zo_delegate.hpp"
#include "tests/support/harness.hpp"

using framework::ZoArray;
using framework::ZoBool;
using framework::ZoCorountine;
using framework::ZoDelegate;
using testing_support::Harness;

namespace {

// Has no behaviour of its own; it serves as the owner of a routine.
class Worker : public engine::Component {};

// The counter is held by reference across the waits, so it must outlive the routine. Counting
// before the wait makes the start itself count as the first step.
engine::Routine CountFrames(int& steps) {
  for (;;) {
    ++steps;
    co_await engine::NextFrame{};
  }
}

}  // namespace

TEST(ZoBoolTest, OnlyTheReferenceIsTestedNotTheObjectsLife) {
  Harness h;
  engine::SceneObject* object = h.Create("Thing");
  engine::Ref<engine::SceneObject> ref(object);
  h->Destroy(object);
  h.Step();
  // Makes sure that the object is really gone; with a living one, the next check would say nothing
  // about destroyed objects.
  ASSERT_FALSE(ref.alive());
  EXPECT_FALSE(ZoBool::nullPtr(ref));  // destroyed but still referenced: present
  EXPECT_TRUE(ZoBool::nullPtr(engine::Ref<engine::SceneObject>()));

  int value = 1;
  const int* none = nullptr;
  EXPECT_FALSE(ZoBool::nullPtr(&value));
  EXPECT_TRUE(ZoBool::nullPtr(none));
  EXPECT_TRUE(ZoBool::nullPtr(std::shared_ptr<int>()));
  EXPECT_FALSE(ZoBool::nullPtr(std::make_shared<int>(3)));
}

// For a pointer to an array both levels count: a null pointer is empty, and so is a valid pointer
// to an array without elements. Passing the array itself tests only its elements.
TEST(ZoBoolTest, ArraysCountAsEmptyWhenAbsentOrWithoutElements) {
  std::vector<int> empty, full{1};
  const std::vector<int>* absent = nullptr;
  EXPECT_TRUE(ZoBool::nullPtr(empty));
  EXPECT_TRUE(ZoBool::nullPtr(&empty));
  EXPECT_TRUE(ZoBool::nullPtr(absent));
  EXPECT_FALSE(ZoBool::nullPtr(full));
  EXPECT_FALSE(ZoBool::nullPtr(&full));
}

TEST(ZoBoolTest, CallbacksRunWhateverTheOutcome) {
  int value = 1, runs = 0;
  const int* none = nullptr;
  // The callback does not depend on the answer: it runs once for false here and once for true on
  // the next line. One that takes a bool is given the same outcome that the call returns.
  EXPECT_FALSE(ZoBool::nullPtr(&value, [&] { ++runs; }));
  EXPECT_TRUE(ZoBool::nullPtr(none, [&] { ++runs; }));
  EXPECT_EQ(runs, 2);

  std::vector<bool> seen;
  std::vector<int> empty, full{1, 2};
  EXPECT_TRUE(ZoBool::nullPtr(empty, [&](bool outcome) { seen.push_back(outcome); }));
  EXPECT_FALSE(ZoBool::nullPtr(&full, [&](bool outcome) { seen.push_back(outcome); }));
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(ZoArrayTest, ClearFillsEveryElementAndReturnsTheSameArray) {
  std::vector<float> values{1, 2, 3};
  std::vector<float>& back = ZoArray::clear(values, 0);
  EXPECT_EQ(&back, &values);
  EXPECT_EQ(values, (std::vector<float>{0, 0, 0}));

  std::vector<std::string> none;
  // An empty array gets no element: clear overwrites what is there and keeps the length.
  EXPECT_EQ(&ZoArray::clear(none, "x"), &none);
  EXPECT_TRUE(none.empty());
}

TEST(ZoDelegateTest, InvokeSafeSkipsAnEmptyCallback) {
  int runs = 0;
  // nullptr and a default-made std::function are both empty; calling such a function directly
  // would throw std::bad_function_call.
  ZoDelegate::InvokeSafe(nullptr);
  ZoDelegate::InvokeSafe(std::function<void()>());
  ZoDelegate::InvokeSafe([&] { ++runs; });
  EXPECT_EQ(runs, 1);
}

TEST(ZoCorountineTest, InvokeRunsTheRoutineUnderTheComponent) {
  Harness h;
  engine::SceneObject* host = h.Create("Host");
  auto* worker = host->AddComponent<Worker>();
  int steps = 0;
  ZoCorountine::Invoke(CountFrames(steps), *worker);
  EXPECT_EQ(steps, 1);  // runs at once up to its first wait
  // The start counted 1 and each of the three frames adds one, which gives 4.
  h.Step(3);
  EXPECT_EQ(steps, 4);
  // It belongs to the component: it ends with the component's scene object.
  h->Destroy(host);
  // Three more frames would bring the count to 7 if the routine still ran.
  h.Step(3);
  EXPECT_EQ(steps, 4);
}
