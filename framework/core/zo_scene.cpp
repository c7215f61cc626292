#include "framework/core/zo_scene.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/core/self_reference.hpp"
#include "framework/core/zo_scene_manager.hpp"

namespace framework {

void ZoScene::Describe(engine::TypeBuilder<ZoScene>& t) {
  t.Field("canvas", &ZoScene::canvas)
      .Field("world", &ZoScene::world)
      .Field("canvasOrder", &ZoScene::canvasOrder)
      .Field("loadType", &ZoScene::loadType)
      .Method("Show", &ZoScene::Show)
      .Method("Hide", &ZoScene::Hide);
}

ZoScene::ZoScene() {
  onSceneShowing.Add([] {}, kShowingHandlerName);
  onSceneHiding.Add([] {}, kHidingHandlerName);
}

namespace {
bool Contains(const std::vector<std::shared_ptr<ZoScene>>& list, const ZoScene* panel) {
  return std::any_of(list.begin(), list.end(), [&](auto& p) { return p.get() == panel; });
}
}  // namespace

ZoSceneManager* ZoScene::manager() const {
  auto& m = ZoSceneManager::instance;
  return m && !m->IsDestroyed() ? m.get() : nullptr;
}

void ZoScene::Start() {
  ZoSceneManager* m = manager();
  engine::Runtime* runtime = engine::Runtime::Current();
  if (!m) {
    engine::Log::Warning(
        fmt::format("ZoScene on \"{}\": no scene manager to register with", sceneObject()->name));
    return;
  }
  // Its own scene before it moves: a panel takes the oldest waiting name only when that
  // names its scene, so one that stands anywhere else (the manager's own scene, say)
  // cannot take a name meant for the next panel. It works on as a panel without a name,
  // and no scene is unloaded for it.
  const std::string ownScene = sceneObject()->scene() ? sceneObject()->scene()->name() : "";
  runtime->DontDestroyOnLoad(sceneObject());
  m->loadedScenes.push_back(detail::StrongSelf(*this, this));
  if (!m->loadedScenesHandler.empty() && m->loadedScenesHandler.front() == ownScene) {
    loadedScene = m->loadedScenesHandler.front();
    m->loadedScenesHandler.pop_front();
  } else {
    engine::Log::Warning(fmt::format(
        "ZoScene on \"{}\" is not in a scene the manager is loading: it registers without a name",
        sceneObject()->name));
  }
  // Where the manager lacks a root, its own object stands in, so nothing stays behind in
  // the scene that is about to go.
  engine::Transform* own = m->transform();
  transform()->SetParent(m->scenes.alive() ? m->scenes.get() : own);
  SetParent(world, m->world.alive() ? m->world.get() : own);
  SetParent(canvas, own);
  ClearChild();
  if (!loadedScene.empty()) runtime->UnloadSceneAsync(loadedScene);
  engine::Ref<ZoScene> self(this);
  completion_ = ZoSceneManager::onScenesWasLoadedCallback.Add(
      [self] {
        if (ZoScene* panel = self.get()) panel->OnAllScenesLoaded();
      },
      "ZoScene.OnAllScenesLoaded");
}

void ZoScene::OnDestroy() {
  if (completion_) ZoSceneManager::onScenesWasLoadedCallback.Remove(completion_);
}

void ZoScene::ClearChild() {
  std::vector<engine::Transform*> below =
      sceneObject()->GetComponentsInChildren<engine::Transform>();
  if (!below.empty()) below.erase(below.begin());  // the panel object itself
  for (engine::Transform* t : below) engine::Runtime::Current()->Destroy(t->sceneObject());
}

void ZoScene::OnAllScenesLoaded() {
  ZoSceneManager* m = manager();
  switch (loadType) {
    case LoadType::Hide:
      if (m && !Contains(m->openingScenes, this))
        m->openingScenes.push_back(detail::StrongSelf(*this, this));
      Hide();
      break;
    case LoadType::Show:
      Show();
      break;
  }
}

void ZoScene::Show() {
  ZoSceneManager* m = manager();
  if (!m || Contains(m->openingScenes, this)) return;
  onSceneShowing.Raise();
  for (const std::string& handler : onSceneShowing.HandlerNames())
    engine::Log::Info(
        fmt::format("{0}: {1}", loadedScene, handler.empty() ? "(unnamed)" : handler));
  if (!Contains(m->openingScenes, this))
    m->openingScenes.push_back(detail::StrongSelf(*this, this));
}

void ZoScene::Hide() {
  ZoSceneManager* m = manager();
  if (!m || !Contains(m->openingScenes, this)) return;
  onSceneHiding.Raise();
  std::erase_if(m->openingScenes, [&](auto& p) { return p.get() == this; });
}

void ZoScene::SetActive(bool active,
                        const std::vector<engine::Ref<engine::Transform>>& transforms) {
  for (const auto& t : transforms)
    if (engine::Transform* live = t.get()) live->sceneObject()->SetActive(active);
}

void ZoScene::SetParent(engine::Ref<engine::Transform>& trans, engine::Transform* parent) {
  if (engine::Transform* live = trans.get()) live->SetParent(parent);
}

}  // namespace framework
