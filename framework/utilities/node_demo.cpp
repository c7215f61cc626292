/*
 * Shows components sharing NodeDemo's event table, each registering a callback and emitting its
 * key at once.
 */
#include "framework/utilities/node_demo.hpp"

#include "engine/core/log.hpp"

namespace framework {

void NodeDemo2::Start() {
  NodeDemo::On("getData", [] {
    // Tested when the callback runs, since registering it needs no NodeDemo.
    if (NodeDemo::instance)
      engine::Log::Info(NodeDemo::instance->secret);
    else
      engine::Log::Warning("NodeDemo2: there is no NodeDemo to read the secret from");
  });
  NodeDemo::Emit("getData");
}

void NodeDemo3::Start() {
  NodeDemo::On("hello", [] { engine::Log::Info("SAY HELLO NODE DEMO FROM NODE 3"); });
  NodeDemo::Emit("hello");
}

}  // namespace framework
