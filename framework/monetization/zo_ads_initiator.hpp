#pragma once
// The components that start the advert drivers, placed in the first scene: when
// created each registers its driver with the monetization facade (a duplicate too,
// which then finds the facade initialized and registers nothing), and at the end of its
// first frame it fires the facade's one-shot Init. Each initiator class keeps one
// instance that survives scene loads; a later duplicate removes its scene object.
#include "engine/core/routine.hpp"
#include "framework/core/zo_manager_singleton.hpp"
#include "framework/monetization/zo_monetization.hpp"

namespace framework {

template <class T>
class ZoAdsInitiator : public ZoManagerSingleton<T> {
 public:
  void Awake() override {
    ZoManagerSingleton<T>::Awake();
    Init();
  }

  void Start() override { this->StartRoutine(InitAtEndOfFrame()); }

  virtual void Init() = 0;

 private:
  static engine::Routine InitAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    ZoMonetization::Init();
  }
};

}  // namespace framework
