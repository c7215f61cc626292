#pragma once
// A loaded scene: a name and the scene objects it owns, in creation order.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  // Root objects in creation order (children hang below their transforms).
  std::vector<SceneObject*> GetRootObjects() const;
  const std::vector<std::shared_ptr<SceneObject>>& objects() const { return objects_; }
  bool isLoaded() const { return loaded_; }

 private:
  friend class Runtime;
  std::string name_;
  bool loaded_ = true;
  std::vector<std::shared_ptr<SceneObject>> objects_;  // every object, children included
};

// The progress of an asynchronous load or unload.
struct AsyncOperation {
  bool isDone = false;
  bool failed = false;  // the scene file could not be loaded; the log says why
  float progress() const { return isDone ? 1.0f : 0.0f; }
};

}  // namespace engine
