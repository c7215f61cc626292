#include "framework/demos/pool_demo.hpp"

#include <fmt/format.h>

#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "framework/utilities/zo_pool.hpp"

namespace framework {

void PoolDemo::Start() {
  ZoPool* pool = ZoPool::instance();
  if (!pool) {
    engine::Log::Error("PoolDemo: there is no ZoPool data asset");
    return;
  }
  // The asset lives for the whole run, its clones only as long as the scene that was
  // active when they were made: a demo opened again after that scene went makes the
  // pool anew, where one that finds the clones alive (a second demo beside the first)
  // shares them.
  if (!pool->poolHolder.empty()) {
    for (const auto& clones : pool->poolList)
      for (const auto& clone : clones)
        if (clone.alive()) return;
    pool->poolHolder.clear();
    pool->poolList.clear();
  }
  try {
    pool->Init();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("PoolDemo: ") + e.what());
  }
}

void PoolDemo::TakeBall() {
  ZoPool* pool = ZoPool::instance();
  if (!pool) return;
  engine::Rigidbody2D* ball = nullptr;
  try {
    ball = pool->GetPool<engine::Rigidbody2D>(key);
  } catch (const PoolKeyNotFound& e) {
    engine::Log::Error(std::string("PoolDemo: ") + e.what());
    return;
  }
  if (!ball) {
    engine::Log::Info("PoolDemo: every ball is out; one comes back when it falls out of view");
    return;
  }
  // Balls start side by side in turn, so a burst of them spreads out.
  static constexpr float kOffsets[] = {0, -0.9f, 0.9f, -0.45f, 0.45f};
  // Without a living spawn transform the ball starts from a default Vector3.
  engine::Vector3 at = spawn.alive() ? spawn->position() : engine::Vector3{};
  // The first ball gets offset 0, the second -0.9, and the sixth 0 again.
  at.x += kOffsets[taken_++ % 5];
  ball->transform()->SetPosition(at);
  // A reused ball may still carry the motion of its last fall, so both velocities are cleared.
  ball->SetVelocity({0, 0});
  ball->SetAngularVelocity(0);
}

void PoolDemo::LateUpdate() {
  engine::Text* label = status.get();
  ZoPool* pool = ZoPool::instance();
  if (!label || !pool) return;
  auto found = pool->poolHolder.find(key);
  if (found == pool->poolHolder.end()) return;
  int free = 0, all = 0;
  for (const auto& slot : pool->poolList[static_cast<size_t>(found->second)]) {
    ++all;
    // A destroyed ball still counts in the total, but not as free.
    if (slot.alive() && !slot->activeSelf()) ++free;
  }
  label->text = fmt::format("{} of {} balls in the pool", free, all);
}

void PoolDemoBall::Update() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // With the camera at y = 0, orthographicSize 5 and margin 0.5, a ball switches off below -5.5.
  float bottom = camera->transform()->position().y - camera->orthographicSize;
  if (transform()->position().y < bottom - margin) sceneObject()->SetActive(false);
}

}  // namespace framework
