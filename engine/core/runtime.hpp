#pragma once
// The runtime owns the frame loop, the loaded scenes, routines, the engine systems
// (physics, input, drawing, ...), resources and the settings store. It knows none of the
// systems by name: engine::CreateRuntime (engine/engine.hpp) builds one with the defaults.
//
// One call of Frame(dt) runs, in order:
//   1. a scene load requested during the previous frame;
//   2. input sampling (systems);
//   3. Start of every enabled component that has not started;
//   4. fixed steps: FixedUpdate, one physics step of 0.02 s, contact notifications,
//      as many times as whole steps fit in the accumulated scaled time;
//   5. pointer-over notifications (systems);
//   6. Update;
//   7. routines waiting for the next frame or for seconds;
//   8. LateUpdate;
//   9. drawing (systems);
//  10. routines waiting for the end of the frame; deferred destroys; the settings
//      written in the frame, committed as one transaction.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

class Runtime;
class Resources;
class SettingsStore;
class Prefab;
struct BuiltTree;

// A part of the engine that takes its turn at fixed points of the frame.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void SampleInput(Runtime&) {}
  virtual void FixedStep(Runtime&, float /*dt*/) {}  // physics step and its notifications
  virtual void PointerOver(Runtime&) {}
  virtual void Draw(Runtime&) {}
  virtual void EndOfFrame(Runtime&) {}
  // A scene object is about to be destroyed (before OnDisable/OnDestroy run).
  virtual void OnObjectDestroyed(Runtime&, SceneObject&) {}
  // A single scene load is about to destroy the current scenes.
  virtual void OnSceneUnloading(Runtime&, Scene&) {}
};

struct RuntimeOptions {
  std::filesystem::path assetsDir;  // empty: found next to the executable or in the source tree
  std::filesystem::path dataDir;    // empty: the user's data folder (CreateRuntime fills it in)
  bool headless = true;
  // The most fixed steps one frame may run; 0: no bound. Frame time beyond what they cover is
  // not simulated: after a slow frame the game runs slower for a moment instead of spending
  // the next frames catching up (which makes them slow too). The window sets it.
  int maxFixedStepsPerFrame = 0;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime that game code talks to (the most recently created live one).
  static Runtime* Current();
  // The assets folder a runtime without one uses: $SCRIBBALL_ASSETS, next to the
  // executable, in the install prefix, else the source tree's.
  static std::filesystem::path DefaultAssetsDir();

  void Frame(float dt);

  // ---- time -------------------------------------------------------------------------
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
  // The window's bound on fixed steps per frame (RuntimeOptions): its own and one to catch up.
  static constexpr int kWindowMaxFixedStepsPerFrame = 2;
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  // Inside FixedUpdate: the fixed step, which always simulates 0.02 s of game time (the
  // time scale changes how many steps run, not their length).
  float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  uint64_t frameCount() const { return frame_; }

  // ---- scenes -----------------------------------------------------------------------
  // Single load: at the start of the next frame every object not marked to survive is
  // destroyed and the new scene's objects are created. A file that fails to load is
  // logged as one line and the current scene stays.
  void LoadScene(const std::string& name);
  // A single load that takes place as a run's first scene's does: between this frame and
  // the next (at the end of the frame; before the next one when asked between frames),
  // with the fixed steps counted from a whole step. A session recorded from it replays as
  // a run of its own: waits begun as its objects wake end in the same frames.
  void LoadSceneAfresh(const std::string& name);
  // The load happens at step 1 of the next frame; its objects' Start hooks run in that
  // frame's step 3, before routines resume (step 7), so a routine that polls isDone once
  // per frame finds the new scene started.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, bool additive);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  // Loads a scene at once (used by the app and tests for the first scene); returns the
  // error line, empty on success.
  std::string LoadSceneNow(const std::string& name, bool additive = false);
  // The same with the scene's tree already built from its file (the app builds it first,
  // so that a damaged file is told once, as the reason of its exit).
  std::string LoadSceneNow(const std::string& name, BuiltTree tree, bool additive = false);
  Scene* activeScene() const { return activeScene_; }
  std::string activeSceneName() const;
  Scene* GetSceneByName(const std::string& name) const;
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene* persistentScene() const { return persistent_.get(); }

  // ---- objects ----------------------------------------------------------------------
  // An empty active object in the active scene (or under parent).
  SceneObject* CreateObject(const std::string& name, Transform* parent = nullptr);
  // A copy of a prefab or of a live object tree; Awake/OnEnable run before it returns.
  SceneObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
  // A prefab copy placed in world space (position, rotation in degrees) before Awake.
  SceneObject* Instantiate(const Prefab& prefab, Vector3 position, float rotation,
                           Transform* parent = nullptr);
  // Marks the object (with its children and components) destroyed at once; it leaves
  // the frame loop and gets OnDisable/OnDestroy at the end of the frame.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(SceneObject* object);
  // The first live object with this name (or path of names), active ones only.
  SceneObject* Find(const std::string& nameOrPath) const;
  std::vector<SceneObject*> AllObjects(bool includeInactive = true) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (SceneObject* o : AllObjects(includeInactive))
      if (includeInactive || o->activeInHierarchy())
        if (auto* c = o->GetComponent<T>()) return c;
    return nullptr;
  }

  // ---- routines ---------------------------------------------------------------------
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component& owner);
  void StopRoutinesOf(const SceneObject& object);
  size_t routineCount() const { return routines_.size(); }

  // ---- application signals ----------------------------------------------------------
  void Pause(bool paused);  // OnApplicationPause to every live component
  void Quit();              // OnApplicationQuit once, then quitRequested() is true
  bool quitRequested() const { return quitRequested_; }

  // ---- systems and services ---------------------------------------------------------
  template <class T>
  T* AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    systemIndex_[std::type_index(typeid(T))] = raw;
    systems_.push_back(std::move(system));
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    auto it = systemIndex_.find(std::type_index(typeid(T)));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }
  Resources& resources() { return *resources_; }
  // Made on first use by the factory the top of the engine installs; a runtime without
  // one has no store (a logic error).
  SettingsStore& settings();
  // The store if it was made (something read or wrote a setting), else null.
  SettingsStore* openedSettings() const { return settings_.get(); }
  // commit runs last in every frame once the store exists: the frame's settings writes
  // land together.
  void SetSettingsFactory(std::function<std::shared_ptr<SettingsStore>()> make,
                          std::function<void(SettingsStore&)> commit = {}) {
    makeSettings_ = std::move(make);
    commitSettings_ = std::move(commit);
  }
  // Puts another store in this one's place (a replay run in the running game keeps its
  // writes apart in a store of its own) and returns the one it replaces.
  std::shared_ptr<SettingsStore> SwapSettings(std::shared_ptr<SettingsStore> store) {
    std::swap(settings_, store);
    return store;
  }
  const RuntimeOptions& options() const { return options_; }
  // The bound on fixed steps per frame (RuntimeOptions); a replay lifts it while it runs.
  void SetMaxFixedStepsPerFrame(int steps) { options_.maxFixedStepsPerFrame = steps; }
  const std::filesystem::path& assetsDir() const { return options_.assetsDir; }
  const std::filesystem::path& dataDir() const { return options_.dataDir; }
  // The error line of a damaged assets/settings/physics.json (its layer names are what
  // every scene names), empty when it is sound; the app stops with it.
  const std::string& settingsError() const { return settingsError_; }

  // Internal hooks used by SceneObject/Component.
  void NotifyActivated(SceneObject& object);
  void NotifyDeactivated(SceneObject& object);
  void AwakeAndEnable(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void MoveToParentScene(SceneObject& object);
  // Runs one hook of a component; a failure is logged as one line and the frame goes on.
  template <class F>
  static void CallHook(Component& c, const char* hook, F&& call) {
    try {
      call();
    } catch (const std::exception& e) {
      LogHookFailure(c, hook, e);
    }
  }
  static void LogHookFailure(Component& c, const char* hook, const std::exception& e);
  // Adds a built tree to a scene and runs Awake/OnEnable depth-first in order.
  void Adopt(Scene& scene, const std::vector<std::shared_ptr<SceneObject>>& created);

 private:
  struct RoutineEntry {
    RoutineId id;
    Routine::Handle handle;
    std::weak_ptr<Object> owner;
    Component* ownerRaw;
    bool running = false;
    bool cancelled = false;
  };
  struct PendingLoad {
    std::string name;
    bool additive;
    bool unload;
    std::shared_ptr<AsyncOperation> op;
  };

  SceneObject* InstantiatePrefab(const Prefab& prefab, Transform* parent, const Vector3* position,
                                 const float* rotation);
  void RunPendingLoads();
  void RunStarts();
  void RunFrameHook(int list, const char* name, void (Component::*hook)());
  void ListForFrameHooks(Component& c);
  void SweepFrameLists();
  void ResumeRoutines(bool endOfFrame);
  void ResumeOne(RoutineEntry& entry);
  void FlushDestroys();
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void UnloadScene(Scene& scene);
  void MarkTreeDestroyed(SceneObject& object);

  RuntimeOptions options_;
  Runtime* previous_ = nullptr;

  double time_ = 0, unscaledTime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  double accumulator_ = 0;
  bool inFixedStep_ = false;
  bool inFrame_ = false;
  uint64_t frame_ = 0;
  bool quitRequested_ = false;

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* activeScene_ = nullptr;
  std::vector<PendingLoad> pendingLoads_;
  std::optional<std::string> afreshLoad_;
  void RunAfreshLoad();

  // Every awoken component in waking order; dead entries are compacted at frame end.
  std::vector<std::shared_ptr<Component>> live_;
  // What the frame passes go over, in waking order: per hook, the components that have it
  // and may be active and enabled (entries found inactive are swept at frame end; one
  // that becomes active again is put back in its place), and those not yet started.
  // Every entry is in live_, which keeps it alive.
  std::array<std::vector<Component*>, 3> frameLists_;
  std::vector<Component*> waitingToStart_;
  uint64_t nextWakeOrder_ = 0;
  uint64_t frameListInserts_ = 0;  // entries put back before the end of a list
  bool frameListsStale_ = false;
  bool destroyedSinceSweep_ = false;
  std::vector<std::shared_ptr<Object>> pendingDestroy_;

  std::vector<RoutineEntry> routines_;
  RoutineId nextRoutineId_ = 1;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systemIndex_;
  std::unique_ptr<Resources> resources_;
  std::function<std::shared_ptr<SettingsStore>()> makeSettings_;
  std::function<void(SettingsStore&)> commitSettings_;
  std::shared_ptr<SettingsStore> settings_;
  std::string settingsError_;
};

// ---- class-wide façades over the current runtime, in the engine's style --------------

struct Time {
  static double time() { return Runtime::Current()->time(); }
  static float deltaTime() { return Runtime::Current()->deltaTime(); }
  static float fixedDeltaTime() { return Runtime::kFixedDeltaTime; }
  static float timeScale() { return Runtime::Current()->timeScale(); }
  static void SetTimeScale(float s) { Runtime::Current()->SetTimeScale(s); }
  static uint64_t frameCount() { return Runtime::Current()->frameCount(); }
};

struct Scenes {
  static void LoadScene(const std::string& name) { Runtime::Current()->LoadScene(name); }
  static void LoadSceneAfresh(const std::string& name) {
    Runtime::Current()->LoadSceneAfresh(name);
  }
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, bool additive) {
    return Runtime::Current()->LoadSceneAsync(name, additive);
  }
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name) {
    return Runtime::Current()->UnloadSceneAsync(name);
  }
  static std::string GetActiveSceneName() { return Runtime::Current()->activeSceneName(); }
};

inline void Destroy(SceneObject* o) {
  Runtime::Current()->Destroy(o);
}
inline void Destroy(Component* c) {
  Runtime::Current()->Destroy(c);
}
inline void DontDestroyOnLoad(SceneObject* o) {
  Runtime::Current()->DontDestroyOnLoad(o);
}
inline SceneObject* Find(const std::string& name) {
  return Runtime::Current()->Find(name);
}
SceneObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
SceneObject* Instantiate(const Prefab& prefab, Vector3 position, float rotation,
                         Transform* parent = nullptr);

}  // namespace engine
