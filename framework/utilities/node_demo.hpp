#pragma once
// The keyed event node's demonstration components. NodeDemo is a node and holds a secret;
// on their first frame NodeDemo2 registers a callback under "getData" that logs the
// secret of NodeDemo's instance and emits "getData", and NodeDemo3 registers one under
// "hello" that logs a greeting and emits "hello". Both use NodeDemo's table, so every
// run adds its callback once more: the second run logs its line twice.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"
#include "framework/utilities/node.hpp"

namespace framework {

class NodeDemo : public Node<NodeDemo> {
  SCRIBBALL_TYPE(NodeDemo)

 public:
  static void Describe(engine::TypeBuilder<NodeDemo>& t) { t.Field("secret", &NodeDemo::secret); }

  std::string secret = "THE SECRET OF NODE DEMO";
};

class NodeDemo2 : public engine::Component {
  SCRIBBALL_TYPE(NodeDemo2)

 public:
  static void Describe(engine::TypeBuilder<NodeDemo2>&) {}
  void Start() override;
};

class NodeDemo3 : public engine::Component {
  SCRIBBALL_TYPE(NodeDemo3)

 public:
  static void Describe(engine::TypeBuilder<NodeDemo3>&) {}
  void Start() override;
};

}  // namespace framework
