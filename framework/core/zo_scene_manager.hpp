#pragma once
// The scene manager assembles an application's screens from separately authored scenes.
// On its first frame it loads every scene of `zoScenes` additively, one after the other;
// each scene's panel (ZoScene) registers while its scene is in, taking the oldest name
// of `loadedScenesHandler`. When all are in, the panels are sorted by `canvasOrder`
// (stably), their user-interface trees stand under `canvas` in that order, and the two
// class-wide events are raised; the panels then show or hide themselves.
//
// The engine runs a scene's first-frame hooks in the frame its load completes, before
// routines resume, so a panel has always registered by the time the routine sees its
// load done.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/core/multicast_event.hpp"
#include "framework/core/zo_manager_singleton.hpp"
#include "framework/core/zo_scene.hpp"

namespace framework {

class ZoSceneManager : public ZoManagerSingleton<ZoSceneManager> {
  SCRIBBALL_TYPE(ZoSceneManager)

 public:
  static void Describe(engine::TypeBuilder<ZoSceneManager>& t);

  std::vector<std::string> zoScenes;         // scenes to load at start, in load order
  engine::Ref<engine::Camera> renderCamera;  // an editor setting; nothing reads it
  engine::Ref<engine::Canvas> canvas;        // where the panels' user-interface trees end up
  engine::Ref<engine::Transform> world;      // where the panels' world trees end up
  engine::Ref<engine::Transform> scenes;     // where the panel objects end up
  bool showLoadProcess = true;               // an editor setting; nothing reads it

  // Names whose load was started and that no panel has claimed yet.
  std::deque<std::string> loadedScenesHandler;
  // The panels shown now.
  std::vector<std::shared_ptr<ZoScene>> openingScenes;
  // Every registered panel; after start-up in canvasOrder order.
  std::vector<std::shared_ptr<ZoScene>> loadedScenes;

  // Each starts with one handler that writes its line to the log.
  static MulticastEvent<> onScenesWasLoaded;
  static MulticastEvent<> onScenesWasLoadedCallback;

  // The first panel that came from this scene; writes "Scene not found, <name>" and
  // throws std::out_of_range when there is none.
  ZoScene& operator[](const std::string& scene);
  // The panel at this position of loadedScenes; throws std::out_of_range outside it.
  ZoScene& operator[](int index);

  // Shows (Load) or hides (Unload) the panel of that scene; an unknown name writes
  // "Scene not found, <name>" and does nothing.
  void Load(std::string scene);
  void Unload(std::string scene);

  void Start() override;

  // Test-only: class-wide state otherwise lives for the whole process.
  static void ResetClassStateForTests();

 private:
  static MulticastEvent<> WithLogLine(const char* line);
  engine::Routine LoadScenes();
  ZoScene* FindScene(const std::string& scene) const;
  void WithScene(const std::string& scene, const std::function<void(ZoScene&)>& operation);
};

}  // namespace framework
