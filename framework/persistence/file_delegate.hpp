#pragma once
// Turns the application's pause, back-key and quit signals into class-wide events, and
// remembers which store files have their automatic saves registered. Created on the
// first ZoFile::Open, in the scene active then (it does not survive scene loads: when
// that scene goes, no more events are raised).
#include <string>
#include <vector>

#include "engine/core/reflection.hpp"
#include "framework/core/multicast_event.hpp"
#include "framework/core/zo_mono_singleton.hpp"

namespace framework {

namespace detail {
template <class E>
E WithEmptyHandler() {
  E event;
  event.Add([](auto&&...) {});
  return event;
}
}  // namespace detail

class FileDelegate : public ZoMonoSingleton<FileDelegate> {
  SCRIBBALL_TYPE(FileDelegate)

 public:
  static void Describe(engine::TypeBuilder<FileDelegate>&) {}

  using OnPause = MulticastEvent<bool>;  // status: true going to the background
  using OnBack = MulticastEvent<>;
  using OnQuit = MulticastEvent<>;

  // Each starts with one handler that does nothing, so raising needs no test.
  inline static OnPause onPause = detail::WithEmptyHandler<OnPause>();
  inline static OnBack onBack = detail::WithEmptyHandler<OnBack>();
  inline static OnQuit onQuit = detail::WithEmptyHandler<OnQuit>();
  // Full paths of the files whose automatic saves are registered; each entered once.
  inline static std::vector<std::string> openedFiles;

  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Test-only: the events with their built-in handler alone, no opened files.
  static void ResetClassStateForTests();
};

}  // namespace framework
