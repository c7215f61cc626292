#pragma once
// The object pool demo: PoolDemo initialises the pool on its first frame and takes a
// ball from it on every TakeBall (a button); a PoolDemoBall switches itself off when it
// has fallen out of view, which hands it back to the pool.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/text.hpp"

namespace framework {

class PoolDemo : public engine::Component {
  SCRIBBALL_TYPE(PoolDemo)

 public:
  static void Describe(engine::TypeBuilder<PoolDemo>& t) {
    t.Field("key", &PoolDemo::key)
        .Field("spawn", &PoolDemo::spawn)
        .Field("status", &PoolDemo::status)
        .Method("TakeBall", &PoolDemo::TakeBall);
  }

  std::string key = "Ball";
  engine::Ref<engine::Transform> spawn;  // where a taken ball starts
  engine::Ref<engine::Text> status;      // shows how many balls are free

  void Start() override;
  void LateUpdate() override;
  void TakeBall();

 private:
  int taken_ = 0;
};

class PoolDemoBall : public engine::Component {
  SCRIBBALL_TYPE(PoolDemoBall)

 public:
  static void Describe(engine::TypeBuilder<PoolDemoBall>& t) {
    t.Field("margin", &PoolDemoBall::margin);
  }

  float margin = 0.5f;  // world units below the view's bottom edge
  void Update() override;
};

}  // namespace framework
