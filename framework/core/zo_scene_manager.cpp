/*
 * Loads the listed scenes one at a time in a routine, orders the panels that registered meanwhile
 * and raises two class-wide events to finish start-up. The name queue links both sides: the
 * routine puts a name in, and the panel's Start takes it out and adds itself to loadedScenes.
 * Later calls by name or position look panels up in that list, while the panels themselves enter
 * and leave openingScenes.
 */
#include "framework/core/zo_scene_manager.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"

namespace framework {

MulticastEvent<> ZoSceneManager::WithLogLine(const char* line) {
  MulticastEvent<> event;
  // The handler keeps only the pointer, so the text must outlive the event; string literals do.
  event.Add([line] { engine::Log::Info(line); }, line);
  return event;
}

MulticastEvent<> ZoSceneManager::onScenesWasLoaded =
    ZoSceneManager::WithLogLine("All Scenes Loading Completed!");
MulticastEvent<> ZoSceneManager::onScenesWasLoadedCallback =
    ZoSceneManager::WithLogLine("All Scenes Callback Was Triggered");

void ZoSceneManager::Describe(engine::TypeBuilder<ZoSceneManager>& t) {
  t.Field("zoScenes", &ZoSceneManager::zoScenes)
      .Field("renderCamera", &ZoSceneManager::renderCamera)
      .Field("canvas", &ZoSceneManager::canvas)
      .Field("world", &ZoSceneManager::world)
      .Field("scenes", &ZoSceneManager::scenes)
      .Field("showLoadProcess", &ZoSceneManager::showLoadProcess)
      .Method("Load", &ZoSceneManager::Load)
      .Method("Unload", &ZoSceneManager::Unload);
}

void ZoSceneManager::ResetClassStateForTests() {
  ZoManagerSingleton<ZoSceneManager>::ResetClassStateForTests();
  // A fresh event drops all subscribers and counts ids from 1 again, so ids from before the reset
  // must not be used.
  onScenesWasLoaded = WithLogLine("All Scenes Loading Completed!");
  onScenesWasLoadedCallback = WithLogLine("All Scenes Callback Was Triggered");
}

void ZoSceneManager::Start() {
  // A copy destroyed by the singleton base starts nothing.
  if (IsDestroyed() || instance.get() != this) return;
  StartRoutine(LoadScenes());
}

engine::Routine ZoSceneManager::LoadScenes() {
  loadedScenesHandler = {};
  openingScenes = {};
  loadedScenes = {};
  // A copy, because zoScenes may change while the routine is suspended in the loop.
  const std::vector<std::string> names = zoScenes;
  for (const std::string& name : names) {
    auto load = engine::Scenes::LoadSceneAsync(name, true);
    // Queued before the first wait, so the panel's Start finds the name at the front. Waiting for
    // each load keeps one name in the queue at a time.
    loadedScenesHandler.push_back(name);
    while (!load->isDone) co_await engine::NextFrame{};
    // A name no panel claimed would go to the next scene's panel: it is dropped here.
    bool unclaimed = !loadedScenesHandler.empty() && loadedScenesHandler.back() == name;
    if (load->failed) {
      if (unclaimed) loadedScenesHandler.pop_back();
      engine::Log::Error(fmt::format("Scene {0} could not be loaded.", name));
      continue;
    }
    if (unclaimed) {
      loadedScenesHandler.pop_back();
      engine::Log::Warning(fmt::format("Scene {0} has no ZoScene panel that registered.", name));
    }
    engine::Log::Info(fmt::format("Scene {0} was loaded.", name));
  }
  engine::Log::Info("Sorting Scenes...");
  std::stable_sort(loadedScenes.begin(), loadedScenes.end(),
                   [](const auto& a, const auto& b) { return a->canvasOrder < b->canvasOrder; });
  if (engine::Canvas* root = canvas.get())
    for (const auto& panel : loadedScenes)
      if (engine::Transform* tree = panel->canvas.get()) {
        tree->SetParent(root->transform());
        // Moving each tree last in turn gives the sorted order: canvasOrder 5, 0, 5 ends as 0, 5,
        // 5, with the fives in registration order.
        tree->SetAsLastSibling();
      }
  // Raised first, so Subscription handlers run before the second event makes the panels show or
  // hide.
  onScenesWasLoaded.Raise();
  onScenesWasLoadedCallback.Raise();
}

ZoScene* ZoSceneManager::FindScene(const std::string& scene) const {
  // If several panels share a name, the first in the list wins, after sorting the one with the
  // lowest canvasOrder.
  for (const auto& panel : loadedScenes)
    if (panel->loadedScene == scene) return panel.get();
  return nullptr;
}

void ZoSceneManager::WithScene(const std::string& scene,
                               const std::function<void(ZoScene&)>& operation) {
  if (ZoScene* panel = FindScene(scene)) {
    operation(*panel);
    return;
  }
  engine::Log::Error("Scene not found, " + scene);
}

ZoScene& ZoSceneManager::operator[](const std::string& scene) {
  if (ZoScene* panel = FindScene(scene)) return *panel;
  engine::Log::Error("Scene not found, " + scene);
  throw std::out_of_range("Scene not found, " + scene);
}

ZoScene& ZoSceneManager::operator[](int index) {
  if (index < 0 || index >= static_cast<int>(loadedScenes.size()))
    throw std::out_of_range(
        fmt::format("no scene panel at position {} of {}", index, loadedScenes.size()));
  return *loadedScenes[static_cast<size_t>(index)];
}

void ZoSceneManager::Load(std::string scene) {
  WithScene(scene, [](ZoScene& panel) { panel.Show(); });
}

void ZoSceneManager::Unload(std::string scene) {
  WithScene(scene, [](ZoScene& panel) { panel.Hide(); });
}

}  // namespace framework
