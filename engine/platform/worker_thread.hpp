#pragma once
// Runs a piece of work on a new worker thread and waits for it to end. A page in a
// browser has no threads of its own (the web build), so there the work runs on the
// calling thread: the caller waits either way, so what happens, and in which order, is
// the same.
#include <thread>
#include <utility>

namespace engine {

template <class Work>
void RunOnWorkerThread(Work&& work) {
#ifdef __EMSCRIPTEN__
  std::forward<Work>(work)();
#else
  std::thread worker(std::forward<Work>(work));
  worker.join();
#endif
}

}  // namespace engine
