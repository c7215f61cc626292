/*
 * Drives a set of scenes one frame at a time and carries components through waking, enabling,
 * starting, per-frame hooks and destruction. Frame fixes the order: queued scene loads, input,
 * Start, fixed steps, Update, waiting routines, LateUpdate, drawing, end-of-frame routines, then
 * the destructions collected on the way. New objects from scenes, prefabs or clones pass through
 * Adopt, which lists them in a scene before waking their components. Destruction has two stages:
 * objects are marked at once, while their hooks and removal wait for FlushDestroys. Hooks may
 * re-enter nearly any of this, so loops here work on copies, indexes or ids.
 */
#include "engine/core/runtime.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_loader.hpp"

namespace engine {

namespace {
// The runtime that the free functions and the routine awaitables refer to. Methods that switch it
// save the old value and put it back, so one runtime can run inside a call from another.
Runtime* current = nullptr;

// The frame passes' lists and the hook each one is for.
enum FrameList { FIXED_UPDATE_LIST, UPDATE_LIST, LATE_UPDATE_LIST };
// Indexed by FrameList, so the order here must match the enum: the bit at position n decides which
// components go into frameLists_[n].
constexpr uint8_t kFrameListHooks[] = {kFixedUpdateHook, kUpdateHook, kLateUpdateHook};

// Depth-first over a tree, parents before children.
template <class F>
void ForTree(SceneObject& root, F&& f) {
  // Runs before the child list is read, so children that f adds to root are visited too, while
  // changes made to that list during the descent are not seen at this level.
  f(root);
  // Copy: hooks may reparent or create children.
  auto children = root.transform()->children();
  for (Transform* c : children) ForTree(*c->sceneObject(), f);
}

// Tries the environment variable first and takes it unchecked, then the folders around the
// executable, then the source tree. A program at /opt/game/bin/scribball looks in
// /opt/game/bin/assets and then in /opt/game/share/scribball/assets; either counts when it holds a
// scenes folder.
std::filesystem::path FindAssets() {
  if (const char* env = std::getenv("SCRIBBALL_ASSETS"); env && *env) return env;
  std::error_code ec;
  std::filesystem::path installed;
  // This link exists on Linux. Where it cannot be read, ec is set, the executable's folders are
  // skipped and installed stays empty.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto dir = exe.parent_path();
    installed = dir.parent_path() / "share" / "scribball" / "assets";
    for (auto candidate : {dir / "assets", installed})
      if (std::filesystem::is_directory(candidate / "scenes")) return candidate;
  }
  // A packaged build knows no source tree: it names the installed folder, found or not.
  if (std::string_view(SCRIBBALL_SOURCE_ASSETS).empty()) return installed;
  return SCRIBBALL_SOURCE_ASSETS;
}

// The error line of a damaged physics.json, empty when it is sound or absent.
std::string LoadLayerNames(Resources& resources) {
  auto file = resources.PathOf("settings/physics.json");
  if (!std::filesystem::exists(file)) return "";
  try {
    Json j = resources.ReadJson(file);
    auto layers = j.find("layers");
    if (layers == j.end() || !layers->is_array()) return "";
    // The defaults come back just before the file's names are applied, so an entry that is not a
    // string keeps its default. With ["A", null, "C"], layers 0 and 2 are renamed and layer 1 is
    // not; entries from Layers::kCount on are ignored.
    Layers::ResetToDefaults();
    for (size_t i = 0; i < layers->size() && i < Layers::kCount; ++i)
      if ((*layers)[i].is_string())
        Layers::SetName(static_cast<int>(i), (*layers)[i].get<std::string>());
  } catch (const LoadError& e) {
    // Handed back as text instead of thrown, so a damaged file does not stop the runtime from
    // being built; the constructor keeps it in settingsError_.
    return e.what();
  }
  return "";
}
}  // namespace

// Read when a routine suspends on WaitForSeconds, to turn a duration into a deadline. Frame makes
// its own runtime current first, so a routine resumed there measures against the clock that will
// later wake it.
double RoutineClockNow() {
  return current ? current->time() : 0;
}
uint64_t RoutineFrameNow() {
  return current ? current->frameCount() : 0;
}

std::filesystem::path Runtime::DefaultAssetsDir() {
  return FindAssets();
}

Runtime* Runtime::Current() {
  return current;
}

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
  if (options_.assetsDir.empty()) options_.assetsDir = FindAssets();
  // Remembered so that the destructor can hand the role of current runtime back.
  previous_ = current;
  current = this;
  resources_ = std::make_unique<Resources>(options_.assetsDir);
  if (!options_.dataDir.empty()) resources_->SetDataScenesDir(options_.dataDir / "levels");
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
  // Needs resources_, so it comes after that is built.
  settingsError_ = LoadLayerNames(*resources_);
}

// Tears down in dependency order: routine frames go while their owners still exist, then scenes
// with their hooks, and the systems last, because unloading and marking objects still notify them.
Runtime::~Runtime() {
  Runtime* saved = current;
  current = this;
  // A routine that is on the call stack right now must not have its frame destroyed beneath it, so
  // running entries are passed over.
  for (auto& r : routines_)
    if (!r.running && r.handle) r.handle.destroy();
  routines_.clear();
  for (auto& s : scenes_) UnloadScene(*s);
  UnloadScene(*persistent_);
  // Handles what was queued by Destroy earlier or by the hooks of the unloading above, before the
  // lists that hold the components are cleared.
  FlushDestroys();
  scenes_.clear();
  for (auto& list : frameLists_) list.clear();
  waitingToStart_.clear();
  live_.clear();
  systems_.clear();
  // If this runtime was the current one, the one before it takes over; otherwise whichever was
  // current stays so.
  current = saved == this ? previous_ : saved;
}

// Creates the store on first use. Frame commits only a store that exists, so a game that never
// asks for its settings never has them created or written by the frame.
SettingsStore& Runtime::settings() {
  if (!settings_) {
    if (!makeSettings_) throw std::logic_error("this runtime has no settings store");
    settings_ = makeSettings_();
  }
  return *settings_;
}

// ---- the frame ------------------------------------------------------------------------

void Runtime::Frame(float dt) {
  Runtime* saved = current;
  current = this;
  inFrame_ = true;
  ++frame_;
  // A negative or NaN frame length (a clock that jumped back) counts as zero.
  float clamped = dt > 0 ? std::min(dt, kMaximumDeltaTime) : 0.0f;
  unscaledDeltaTime_ = clamped;
  unscaledTime_ += clamped;
  deltaTime_ = clamped * timeScale_;
  // Caps the scaled time so that the fixed steps below cannot exceed the limit, and game time
  // slows down instead. With a limit of 2, a step of 0.02 and 0.005 left in the accumulator,
  // deltaTime_ is at most 0.04 - 0.005 = 0.035, which fills exactly two steps.
  if (options_.maxFixedStepsPerFrame > 0)
    deltaTime_ = std::min(
        deltaTime_,
        std::max(0.0f, static_cast<float>(options_.maxFixedStepsPerFrame) * kFixedDeltaTime -
                           static_cast<float>(accumulator_)));
  time_ += deltaTime_;

  // Scene changes come before RunStarts, so components woken by a load get Start, and with it
  // their first Update, in this same frame.
  RunPendingLoads();
  for (auto& s : systems_) s->SampleInput(*this);
  RunStarts();

  // Time too short for a whole step stays here for later frames. With a step of 0.02, a frame of
  // 0.05 runs two steps and leaves 0.01.
  accumulator_ += deltaTime_;
  // The small tolerance lets a sum that rounding left just below a full step still count as one.
  // The subtraction can then end slightly below zero, which the reset after the loop removes.
  while (accumulator_ + 1e-7 >= kFixedDeltaTime) {
    accumulator_ -= kFixedDeltaTime;
    inFixedStep_ = true;
    RunFrameHook(FIXED_UPDATE_LIST, "FixedUpdate", &Component::FixedUpdate);
    for (auto& s : systems_) s->FixedStep(*this, kFixedDeltaTime);
    inFixedStep_ = false;
  }
  if (accumulator_ < 0) accumulator_ = 0;

  for (auto& s : systems_) s->PointerOver(*this);
  RunFrameHook(UPDATE_LIST, "Update", &Component::Update);
  // After Update and before LateUpdate, so LateUpdate sees what both the Update hooks and the
  // resumed routines did.
  ResumeRoutines(false);
  RunFrameHook(LATE_UPDATE_LIST, "LateUpdate", &Component::LateUpdate);
  for (auto& s : systems_) s->Draw(*this);
  // Wakes the routines waiting on EndOfFrame; they run after drawing but before the frame's
  // destructions, so objects destroyed this frame are still in memory.
  ResumeRoutines(true);
  for (auto& s : systems_) s->EndOfFrame(*this);
  FlushDestroys();
  // Cleared before the deferred reload, which replaces the scenes once no frame pass is walking
  // them.
  inFrame_ = false;
  RunAfreshLoad();
  // The frame's settings writes land together or not at all.
  if (settings_ && commitSettings_) commitSettings_(*settings_);
  current = saved;
}

// Produces a line such as: Ball.Update on "Player" failed: reason. A component without type
// information is called Component, and one without a scene object gets an empty name.
void Runtime::LogHookFailure(Component& c, const char* hook, const std::exception& e) {
  const TypeInfo* t = c.GetTypeInfo();
  Log::Error(fmt::format("{}.{} on \"{}\" failed: {}", t ? t->name : "Component", hook,
                         c.sceneObject() ? c.sceneObject()->name : "", e.what()));
}

void Runtime::RunStarts() {
  if (waitingToStart_.empty()) return;
  // Those that wake during the pass start in the next frame's.
  size_t n = waitingToStart_.size();
  // Start may wake further components and so grow this list, hence the index and the fixed count
  // instead of iterators.
  for (size_t i = 0; i < n; ++i) {
    Component* c = waitingToStart_[i];
    // Inactive or disabled components stay in the list and are tried again each frame until they
    // can start.
    if (c->started_ || !c->IsActiveAndEnabled()) continue;
    // Set before the hook runs, so Start is not called a second time, even if the hook fails.
    c->started_ = true;
    CallHook(*c, "Start", [c] { c->Start(); });
  }
  std::erase_if(waitingToStart_, [](Component* c) { return c->started_ || c->IsDestroyed(); });
}

// Walks one list in wake order, calling the hook on components that are started, active and
// enabled. It goes by index because a hook can make the list grow or shift.
void Runtime::RunFrameHook(int list, const char* name, void (Component::*hook)()) {
  std::vector<Component*>& items = frameLists_[list];
  // Components that wake during the pass join it in the next frame; ones put back in
  // their place during it are visited if that place is still ahead.
  const uint64_t end = nextWakeOrder_;
  uint64_t inserts = frameListInserts_;
  for (size_t i = 0; i < items.size(); ++i) {
    Component* c = items[i];
    // The list is sorted by wakeOrder_, so the first entry at or past the limit means that all
    // after it woke during this pass too.
    if (c->wakeOrder_ >= end) break;
    if (!c->IsActiveAndEnabled()) {
      // Nothing is erased in the middle of a pass; the flag makes SweepFrameLists do it later.
      frameListsStale_ = true;
      continue;
    }
    if (!c->started_) continue;
    CallHook(*c, name, [c, hook] { (c->*hook)(); });
    // An insertion may have moved c, so its index is looked up again. With orders 3, 7, 9 and 7
    // running, putting back 5 moves 7 to index 2 and the loop goes on to 9; without this, 7 would
    // run twice. Putting back 8 leaves 7 in place and 8 is visited next.
    if (frameListInserts_ != inserts) {
      inserts = frameListInserts_;
      i = static_cast<size_t>(
          std::lower_bound(items.begin(), items.end(), c->wakeOrder_,
                           [](Component* e, uint64_t order) { return e->wakeOrder_ < order; }) -
          items.begin());
    }
  }
}

// Adds a component to the list of each frame hook it has, at the place its wakeOrder_ gives it.
// One that was disabled and enabled again therefore regains its old turn instead of going last.
void Runtime::ListForFrameHooks(Component& c) {
  if (!c.awoken_ || !c.IsActiveAndEnabled()) return;
  for (int list = 0; list < 3; ++list) {
    uint8_t bit = kFrameListHooks[list];
    // The listedFor_ bit stays set until a sweep erases the entry, so a component switched off and
    // on between sweeps is not listed twice.
    if (!(c.frameHooks_ & bit) || (c.listedFor_ & bit)) continue;
    c.listedFor_ |= bit;
    std::vector<Component*>& items = frameLists_[list];
    // The usual case for a newly woken component. Appending moves no entry, so frameListInserts_
    // need not change for a pass under way.
    if (items.empty() || items.back()->wakeOrder_ < c.wakeOrder_) {
      items.push_back(&c);
      continue;
    }
    auto at = std::lower_bound(items.begin(), items.end(), c.wakeOrder_,
                               [](Component* e, uint64_t order) { return e->wakeOrder_ < order; });
    items.insert(at, &c);
    ++frameListInserts_;
  }
}

// Drops entries that can no longer run. An inactive component loses its list entry along with its
// listedFor_ bit, which lets ListForFrameHooks add it again later.
void Runtime::SweepFrameLists() {
  // The lists first: live_ is what keeps their entries alive.
  if (destroyedSinceSweep_ || frameListsStale_)
    for (int list = 0; list < 3; ++list)
      std::erase_if(frameLists_[list], [bit = kFrameListHooks[list]](Component* c) {
        if (c->IsActiveAndEnabled()) return false;
        c->listedFor_ &= static_cast<uint8_t>(~bit);
        return true;
      });
  if (destroyedSinceSweep_) {
    // This list also holds raw pointers, so it must be cleaned before live_ lets go of the
    // destroyed components.
    std::erase_if(waitingToStart_, [](Component* c) { return c->IsDestroyed(); });
    std::erase_if(live_, [](const std::shared_ptr<Component>& c) { return c->IsDestroyed(); });
  }
  destroyedSinceSweep_ = frameListsStale_ = false;
}

// ---- lifecycle --------------------------------------------------------------------------

void Runtime::AwakeAndEnable(Component& c) {
  if (c.IsDestroyed()) return;
  if (!c.awoken_) {
    // Set before Awake runs, so a hook that activates its own object again does not wake the
    // component twice.
    c.awoken_ = true;
    c.wakeOrder_ = nextWakeOrder_++;
    live_.push_back(std::static_pointer_cast<Component>(c.shared_from_this()));
    waitingToStart_.push_back(&c);
    CallHook(c, "Awake", [&] { c.Awake(); });
  }
  // Checked after Awake, which may have disabled the component or deactivated its object.
  if (c.enabled_ && c.IsActiveAndEnabled()) EnableComponent(c);
  ListForFrameHooks(c);
}

// For a component that has not woken yet this goes through AwakeAndEnable, which calls back here
// once awoken_ is set, so Awake comes before OnEnable.
void Runtime::EnableComponent(Component& c) {
  if (c.enableCalled_ || !c.awoken_) {
    if (!c.awoken_) AwakeAndEnable(c);
    ListForFrameHooks(c);
    return;
  }
  // Pairs the hooks: DisableComponent and DestroyComponentNow call OnDisable only when this is
  // set, and each clears it first.
  c.enableCalled_ = true;
  ListForFrameHooks(c);
  CallHook(c, "OnEnable", [&] { c.OnEnable(); });
}

void Runtime::DisableComponent(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  CallHook(c, "OnDisable", [&] { c.OnDisable(); });
}

void Runtime::NotifyActivated(SceneObject& object) {
  ForTree(object, [&](SceneObject& o) {
    if (o.IsDestroyed() || !o.activeInHierarchy()) return;
    // A copy, because Awake and OnEnable may add or remove components on this object.
    auto components = o.components();
    for (auto& c : components) AwakeAndEnable(*c);
  });
}

void Runtime::NotifyDeactivated(SceneObject& object) {
  ForTree(object, [&](SceneObject& o) {
    // Routines go first, so those of this object that are suspended are already gone when its
    // OnDisable hooks run.
    StopRoutinesOf(o);
    auto components = o.components();
    for (auto& c : components) DisableComponent(*c);
  });
}

// Works in two passes: every new object is listed in the scene before any component wakes, so an
// Awake can already find the others by name.
void Runtime::Adopt(Scene& scene, const std::vector<std::shared_ptr<SceneObject>>& created) {
  for (auto& o : created) {
    o->scene_ = &scene;
    scene.objects_.push_back(o);
  }
  for (auto& o : created) {
    // Asked again for each object, because an Awake earlier in the loop may have destroyed or
    // deactivated it.
    if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
    auto components = o->components();
    for (auto& c : components) AwakeAndEnable(*c);
  }
}

SceneObject* Runtime::CreateObject(const std::string& name, Transform* parent) {
  auto o = std::make_shared<SceneObject>();
  o->name = name;
  if (parent) o->transform()->SetParent(parent, false);
  Scene* scene = parent ? parent->sceneObject()->scene() : activeScene_;
  // Without an active scene, a nameless one is made to own the object, and it becomes the active
  // scene.
  if (!scene) {
    scenes_.push_back(std::make_unique<Scene>(""));
    activeScene_ = scene = scenes_.back().get();
  }
  Adopt(*scene, {o});
  return o.get();
}

SceneObject* Runtime::Instantiate(const Prefab& prefab, Transform* parent) {
  return InstantiatePrefab(prefab, parent, nullptr, nullptr);
}

SceneObject* Runtime::Instantiate(const Prefab& prefab, Vector3 position, float rotation,
                                  Transform* parent) {
  return InstantiatePrefab(prefab, parent, &position, &rotation);
}

SceneObject* Runtime::InstantiatePrefab(const Prefab& prefab, Transform* parent,
                                        const Vector3* position, const float* rotation) {
  BuiltTree tree;
  try {
    tree = SceneLoader::BuildPrefab(*resources_, prefab);
  } catch (const LoadError& e) {
    Log::Error(e.what());
    return nullptr;
  }
  SceneObject* root = tree.roots.front();
  if (parent) root->transform()->SetParent(parent, false);
  // The placement is in place before Awake sees it.
  if (position) root->transform()->SetPosition(*position);
  if (rotation) root->transform()->SetRotation(*rotation);
  Scene* scene = parent ? parent->sceneObject()->scene() : activeScene_;
  if (!scene) {
    scenes_.push_back(std::make_unique<Scene>(""));
    activeScene_ = scene = scenes_.back().get();
  }
  Adopt(*scene, tree.objects);
  return root;
}

namespace {
// Copies an object tree in two phases. CloneShape makes the objects and components and records
// which copy stands for which original; CopyFields then fills in the values. References can be
// redirected only once the whole tree exists, since a field may point at a part that is cloned
// later.
class TreeCloner : public CloneContext {
 public:
  SceneObject* Map(SceneObject* original) override {
    // A reference to something inside the cloned tree becomes a reference to its copy; one that
    // leads outside the tree keeps pointing at the original.
    auto it = objects.find(original);
    return it == objects.end() ? original : it->second;
  }
  Component* Map(Component* original) override {
    auto it = components.find(original);
    return it == components.end() ? original : it->second;
  }

  std::shared_ptr<SceneObject> CloneShape(const SceneObject& src, Transform* parent) {
    auto copy = std::make_shared<SceneObject>();
    copy->name = src.name;
    copy->tag = src.tag;
    copy->layer = src.layer;
    copy->SetActive(src.activeSelf());
    if (parent) copy->transform()->SetParent(parent, false);
    objects[const_cast<SceneObject*>(&src)] = copy.get();
    // The new object already has its own transform, so the two are only paired here, and the loop
    // below skips the original's transform.
    components[src.transform()] = copy->transform();
    // Parents enter before their children, which is the order in which Adopt wakes the copies.
    order.push_back(copy);
    for (auto& c : src.components()) {
      if (c.get() == src.transform() || c->IsDestroyed()) continue;
      const TypeInfo* type = c->GetTypeInfo();
      if (!type || !type->create) continue;  // undescribed components are not copied
      auto made = std::static_pointer_cast<Component>(type->create());
      made->SetEnabled(c->enabled());
      components[c.get()] = made.get();
      pairs.emplace_back(c.get(), made.get());
      copy->AttachComponent(std::move(made));
    }
    for (Transform* child : src.transform()->children())
      if (!child->sceneObject()->IsDestroyed())
        CloneShape(*child->sceneObject(), copy->transform());
    return copy;
  }

  void CopyFields(const SceneObject& src) {
    for (auto& [from, to] : pairs)
      for (auto& f : from->GetTypeInfo()->fields) f.copy(*from, *to, *this);
    // Transforms: local placement.
    for (auto& [orig, copy] : objects) {
      copy->transform()->localPosition = orig->transform()->localPosition;
      copy->transform()->localRotation = orig->transform()->localRotation;
      copy->transform()->localScale = orig->transform()->localScale;
    }
    (void)src;
  }

  std::unordered_map<SceneObject*, SceneObject*> objects;
  std::unordered_map<Component*, Component*> components;
  std::vector<std::pair<Component*, Component*>> pairs;
  std::vector<std::shared_ptr<SceneObject>> order;
};
}  // namespace

SceneObject* Runtime::Instantiate(const SceneObject& original, Transform* parent) {
  TreeCloner cloner;
  auto root = cloner.CloneShape(original, nullptr);
  // Done before Adopt, so the copied values and the placement are in place when Awake runs.
  cloner.CopyFields(original);
  if (parent) {
    root->transform()->SetParent(parent, false);
  } else {
    // A copy without a parent stands where the original stands in the world.
    root->transform()->localPosition = original.transform()->position();
    root->transform()->localRotation = original.transform()->rotation();
  }
  Scene* scene = parent ? parent->sceneObject()->scene() : original.scene();
  // A copy of a persistent object does not become persistent itself: it goes to the active scene
  // if there is one.
  if (!scene || scene == persistent_.get()) scene = activeScene_ ? activeScene_ : scene;
  if (!scene) {
    scenes_.push_back(std::make_unique<Scene>(""));
    activeScene_ = scene = scenes_.back().get();
  }
  Adopt(*scene, cloner.order);
  return root.get();
}

// The immediate stage of destruction: stops routines, tells the systems while the object is not
// yet marked, then marks it and its components. OnDisable and OnDestroy are called later, by
// DestroyComponentNow.
void Runtime::MarkTreeDestroyed(SceneObject& object) {
  ForTree(object, [&](SceneObject& o) {
    if (o.IsDestroyed()) return;
    StopRoutinesOf(o);
    for (auto& s : systems_) s->OnObjectDestroyed(*this, o);
    o.MarkDestroyed();
    for (auto& c : o.components()) c->MarkDestroyed();
    destroyedSinceSweep_ = true;
  });
}

void Runtime::Destroy(SceneObject* object) {
  if (!object || object->IsDestroyed()) return;
  MarkTreeDestroyed(*object);
  // The shared pointer keeps the object in memory until FlushDestroys reaches it. A second Destroy
  // on it returns early, so it is queued once.
  pendingDestroy_.push_back(object->shared_from_this());
}

void Runtime::Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  if (dynamic_cast<Transform*>(component)) {
    Log::Warning("a transform cannot be destroyed on its own; destroy its scene object");
    return;
  }
  StopRoutinesOf(*component);
  component->MarkDestroyed();
  destroyedSinceSweep_ = true;
  pendingDestroy_.push_back(component->shared_from_this());
}

// Calls OnDisable only if OnEnable was called, and OnDestroy only if the component woke. Each flag
// is cleared before its hook, so reaching the same component again, for instance from both
// UnloadScene and FlushDestroys, has no effect.
void Runtime::DestroyComponentNow(Component& c) {
  if (c.enableCalled_) {
    c.enableCalled_ = false;
    CallHook(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.awoken_) {
    c.awoken_ = false;
    CallHook(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
}

void Runtime::DestroyNow(SceneObject& object) {
  std::vector<SceneObject*> tree;
  // The tree is gathered before any hook runs, so one that moves a child elsewhere does not save
  // it from going.
  ForTree(object, [&](SceneObject& o) { tree.push_back(&o); });
  for (SceneObject* o : tree) {
    auto components = o->components();
    for (auto& c : components) DestroyComponentNow(*c);
  }
  // Takes the root out of a parent that stays behind.
  object.transform()->SetParent(nullptr, true);
  std::unordered_set<SceneObject*> gone(tree.begin(), tree.end());
  for (SceneObject* o : tree) {
    Scene* s = o->scene_;
    if (!s) continue;
    o->scene_ = nullptr;
  }
  auto sweep = [&](Scene& s) {
    std::erase_if(s.objects_,
                  [&](const std::shared_ptr<SceneObject>& p) { return gone.count(p.get()) > 0; });
  };
  for (auto& s : scenes_) sweep(*s);
  sweep(*persistent_);
}

void Runtime::FlushDestroys() {
  // OnDestroy may destroy more things. Those land in the emptied pendingDestroy_ and are handled
  // by another turn of the loop, within the same flush.
  while (!pendingDestroy_.empty()) {
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& obj : batch) {
      if (auto* so = dynamic_cast<SceneObject*>(obj.get())) {
        // A null scene means that the object has already gone, for example with a scene unloaded
        // after Destroy was called, and its hooks have run.
        if (so->scene_) DestroyNow(*so);
      } else if (auto* c = dynamic_cast<Component*>(obj.get())) {
        DestroyComponentNow(*c);
        // Detached, but it still knows its object while that lives (an end-of-contact
        // notification names it); the object clears the pointer when it goes.
        if (SceneObject* owner = c->owner_) {
          std::erase_if(owner->components_, [&](auto& p) { return p.get() == c; });
          owner->detached_.push_back(std::static_pointer_cast<Component>(c->shared_from_this()));
        }
      }
    }
  }
  SweepFrameLists();
}

void Runtime::UnloadScene(Scene& scene) {
  if (scene.loaded_)
    for (auto& s : systems_) s->OnSceneUnloading(*this, scene);
  // OnDisable/OnDestroy may create objects in the scene that is going (debris of a
  // destroyed thing); they go with it. A few rounds cover debris of debris; whatever a
  // runaway hook keeps creating after that goes without hooks.
  constexpr int kRounds = 8;
  for (int round = 0; round <= kRounds && !scene.objects_.empty(); ++round) {
    // Copying the shared pointers keeps the objects alive through their hooks and fixes which ones
    // belong to this round.
    auto objects = scene.objects_;
    // Marking covers whole trees, so starting from the roots is enough.
    for (auto& o : objects)
      if (!o->transform()->parent()) MarkTreeDestroyed(*o);
    // Rounds 0 to 7 call the hooks; round 8 just marks what is left and drops it.
    if (round < kRounds)
      for (auto& o : objects) {
        auto components = o->components();
        for (auto& c : components) DestroyComponentNow(*c);
      }
    std::unordered_set<SceneObject*> done;
    for (auto& o : objects) {
      o->scene_ = nullptr;
      done.insert(o.get());
    }
    // Removes only this round's objects; what the hooks created in the meantime stays listed for
    // the next round.
    std::erase_if(scene.objects_,
                  [&](const std::shared_ptr<SceneObject>& p) { return done.count(p.get()) > 0; });
  }
  scene.loaded_ = false;
}

void Runtime::DontDestroyOnLoad(SceneObject* object) {
  if (!object || object->IsDestroyed()) return;
  // The whole tree moves, even when a child is given, so parent and children stay in one scene.
  SceneObject* root = object->transform()->root()->sceneObject();
  if (root->scene_ == persistent_.get()) return;
  std::vector<std::shared_ptr<SceneObject>> tree;
  // The shared pointers in tree keep each object alive between leaving its old scene's list and
  // joining the persistent one.
  ForTree(*root, [&](SceneObject& o) { tree.push_back(o.shared()); });
  for (auto& o : tree) {
    if (Scene* s = o->scene_) std::erase_if(s->objects_, [&](auto& p) { return p == o; });
    o->scene_ = persistent_.get();
    persistent_->objects_.push_back(o);
  }
}

// Brings an object and everything below it into its parent's scene, so they are unloaded together.
// Does nothing without a parent or when both are already in the same scene.
void Runtime::MoveToParentScene(SceneObject& object) {
  Transform* parent = object.transform()->parent();
  if (!parent) return;
  Scene* target = parent->sceneObject()->scene_;
  if (!target || target == object.scene_) return;
  std::vector<std::shared_ptr<SceneObject>> tree;
  ForTree(object, [&](SceneObject& o) { tree.push_back(o.shared()); });
  for (auto& o : tree) {
    if (Scene* s = o->scene_) std::erase_if(s->objects_, [&](auto& p) { return p == o; });
    o->scene_ = target;
    target->objects_.push_back(o);
  }
}

// ---- lookup ---------------------------------------------------------------------------

std::vector<SceneObject*> Runtime::AllObjects(bool includeInactive) const {
  std::vector<SceneObject*> out;
  auto add = [&](const Scene& s) {
    for (auto& o : s.objects_)
      if (!o->IsDestroyed() && (includeInactive || o->activeInHierarchy())) out.push_back(o.get());
  };
  for (auto& s : scenes_) add(*s);
  add(*persistent_);
  return out;
}

// A plain name matches an active object at any depth. A path must begin at a root:
// "Level/Walls/Left" takes a root named "Level" and looks up "Walls/Left" below it. If that fails,
// the search goes on with the next root of the same name.
SceneObject* Runtime::Find(const std::string& nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  for (SceneObject* o : AllObjects(false)) {
    if (slash == std::string::npos) {
      if (o->name == nameOrPath) return o;
    } else if (!o->transform()->parent() && o->name == nameOrPath.substr(0, slash)) {
      Transform* t = o->transform()->Find(nameOrPath.substr(slash + 1));
      if (t && t->sceneObject()->activeInHierarchy()) return t->sceneObject();
    }
  }
  return nullptr;
}

// ---- scenes ---------------------------------------------------------------------------

void Runtime::LoadScene(const std::string& name) {
  // Takes effect at the start of the next frame, in RunPendingLoads. The operation is made
  // although no caller sees it, because that method writes its outcome into every entry.
  pendingLoads_.push_back({name, false, false, std::make_shared<AsyncOperation>()});
}

// Within a frame the load waits until that frame ends, otherwise it happens at once. A later call
// before then replaces the earlier name.
void Runtime::LoadSceneAfresh(const std::string& name) {
  afreshLoad_ = name;
  if (!inFrame_) RunAfreshLoad();
}

void Runtime::RunAfreshLoad() {
  if (!afreshLoad_) return;
  // The request is taken out before loading, so it is not carried out a second time.
  std::string name = *std::exchange(afreshLoad_, std::nullopt);
  // A scene that loaded begins without fixed-step time left over from the old one; after a failed
  // load the old scene goes on with its remainder.
  if (LoadSceneNow(name).empty()) accumulator_ = 0;
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(const std::string& name, bool additive) {
  auto op = std::make_shared<AsyncOperation>();
  pendingLoads_.push_back({name, additive, false, op});
  return op;
}

std::shared_ptr<AsyncOperation> Runtime::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  pendingLoads_.push_back({name, false, true, op});
  return op;
}

// Returns an empty string on success and the error text otherwise. The tree is built before
// anything is unloaded, so a scene that fails to build leaves the loaded ones as they were.
std::string Runtime::LoadSceneNow(const std::string& name, bool additive) {
  Runtime* saved = current;
  current = this;
  BuiltTree tree;
  try {
    tree = SceneLoader::BuildScene(*resources_, name);
  } catch (const LoadError& e) {
    Log::Error(e.what());
    current = saved;
    return e.what();
  }
  current = saved;
  return LoadSceneNow(name, std::move(tree), additive);
}

std::string Runtime::LoadSceneNow(const std::string& name, BuiltTree tree, bool additive) {
  Runtime* saved = current;
  current = this;
  if (!additive) {
    // By index and twice: hooks of a later scene may create objects in an earlier one.
    for (int pass = 0; pass < 2; ++pass)
      for (size_t i = 0; i < scenes_.size(); ++i) UnloadScene(*scenes_[i]);
    scenes_.clear();
    activeScene_ = nullptr;
  }
  scenes_.push_back(std::make_unique<Scene>(name));
  Scene* scene = scenes_.back().get();
  // Set before Adopt, so objects that an Awake creates without a parent go into the new scene when
  // it is the active one. An additive load leaves the active scene alone unless there is none.
  if (!additive || !activeScene_) activeScene_ = scene;
  Adopt(*scene, tree.objects);
  current = saved;
  return {};
}

void Runtime::RunPendingLoads() {
  // Taken out of the member first: a load requested by a hook during this loop waits for the next
  // frame.
  auto loads = std::move(pendingLoads_);
  pendingLoads_.clear();
  for (auto& p : loads) {
    if (p.unload) {
      auto it = std::find_if(scenes_.begin(), scenes_.end(),
                             [&](auto& s) { return s->name() == p.name; });
      if (it == scenes_.end()) {
        Log::Warning(fmt::format("cannot unload scene \"{}\": it is not loaded", p.name));
        p.op->failed = true;
      } else {
        UnloadScene(**it);
        // Compared before the erase, which frees the scene. If it was the active one, the oldest
        // scene still loaded takes its place.
        bool wasActive = it->get() == activeScene_;
        scenes_.erase(it);
        if (wasActive) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
      }
      p.op->isDone = true;
      continue;
    }
    std::string error = LoadSceneNow(p.name, p.additive);
    p.op->failed = !error.empty();
    p.op->isDone = true;
  }
}

std::string Runtime::activeSceneName() const {
  return activeScene_ ? activeScene_->name() : "";
}

Scene* Runtime::GetSceneByName(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

// ---- routines -------------------------------------------------------------------------

RoutineId Runtime::StartRoutine(Component& owner, Routine routine) {
  if (!routine.valid()) return 0;
  if (owner.IsDestroyed() || !owner.sceneObject() || !owner.sceneObject()->activeInHierarchy()) {
    // As the engine it was designed against: a routine cannot start on an inactive object.
    Log::Warning("a routine cannot start on an inactive or destroyed object");
    return 0;
  }
  RoutineId id = nextRoutineId_++;
  // Release passes ownership of the coroutine frame to the entry; from here on this table must
  // destroy it.
  routines_.push_back({id, routine.Release(), owner.weak_from_this(), &owner});
  // Runs at once up to its first wait.
  ResumeOne(routines_.back());
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
  return id;
}

// Resumes the innermost nested routine, whose wait has just ended. When that one finishes, control
// goes on into the routine awaiting it within the same resume, so the end and the error are
// checked on the outermost handle.
void Runtime::ResumeOne(RoutineEntry& entry) {
  Routine::Handle h = entry.handle;
  Routine::Handle inner = Routine::Innermost(h);
  // Clears the old wait, so it cannot be matched again once the routine has moved on.
  inner.promise().wait = RoutineWait::NONE;
  // While this is set, StopRoutine only marks the entry, because destroying a coroutine that is
  // executing is undefined. The frame is destroyed below instead, after control has come back.
  entry.running = true;
  RoutineId id = entry.id;
  Component* owner = entry.ownerRaw;
  inner.resume();
  // entry may have moved (routines_ can grow inside resume); find it again by id.
  auto it = std::find_if(routines_.begin(), routines_.end(), [&](auto& r) { return r.id == id; });
  if (it == routines_.end()) return;
  it->running = false;
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
      Log::Error(fmt::format("a routine of \"{}\" failed: {}",
                             owner && owner->sceneObject() ? owner->sceneObject()->name : "",
                             e.what()));
    } catch (...) {
      Log::Error("a routine failed");
    }
    it->cancelled = true;
  }
  if (h.done() || it->cancelled) {
    h.destroy();
    it->handle = {};
  }
}

// Called twice a frame: first for routines waiting on time or the next frame, then, after drawing,
// for those waiting on EndOfFrame. Ids are collected first and looked up again one by one, since a
// resumed routine may start or stop others and shift the table.
void Runtime::ResumeRoutines(bool endOfFrame) {
  // Only routines that exist now take part; ones started while resuming wait their turn.
  std::vector<RoutineId> ids;
  for (auto& r : routines_) {
    if (!r.handle || r.cancelled) continue;
    auto& p = Routine::Innermost(r.handle).promise();
    bool ready = false;
    if (endOfFrame)
      ready = p.wait == RoutineWait::END_OF_FRAME && p.yieldFrame <= frame_;
    else if (p.wait == RoutineWait::NEXT_FRAME)
      ready = p.yieldFrame < frame_;
    else if (p.wait == RoutineWait::SECONDS)
      ready = p.yieldFrame < frame_ && time_ + 1e-9 >= p.until;
    if (ready) ids.push_back(r.id);
  }
  for (RoutineId id : ids) {
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](auto& r) { return r.id == id; });
    if (it == routines_.end() || !it->handle || it->cancelled) continue;
    // The component no longer exists, so the routine is not resumed; the loop below destroys its
    // frame.
    if (it->owner.expired()) {
      it->cancelled = true;
      continue;
    }
    ResumeOne(*it);
  }
  for (auto& r : routines_)
    if (r.cancelled && r.handle && !r.running) {
      r.handle.destroy();
      r.handle = {};
    }
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

// Frees a suspended routine at once and only marks a running one. The entry itself stays in the
// table, which is why the StopRoutinesOf overloads can call this while looping over it.
void Runtime::StopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r.id == id) {
      r.cancelled = true;
      if (!r.running && r.handle) {
        r.handle.destroy();
        r.handle = {};
      }
    }
}

void Runtime::StopRoutinesOf(const Component& owner) {
  for (auto& r : routines_)
    if (r.handle && !r.cancelled && r.ownerRaw == &owner) StopRoutine(r.id);
}

void Runtime::StopRoutinesOf(const SceneObject& object) {
  // Stopped entries wait for the next routine pass to be swept; their owner may be
  // freed by then, so only live entries are looked at, through the weak owner.
  for (auto& r : routines_) {
    if (!r.handle || r.cancelled) continue;
    // Locking shows whether the component still exists and keeps it alive for the test, so
    // ownerRaw may be followed.
    auto owner = r.owner.lock();
    if (owner && r.ownerRaw->sceneObject() == &object) StopRoutine(r.id);
  }
}

// ---- signals --------------------------------------------------------------------------

void Runtime::Pause(bool paused) {
  // The copy keeps the components alive and the loop valid while hooks create others. All that
  // have woken and are not destroyed are told, disabled ones included.
  auto live = live_;
  for (auto& c : live)
    if (!c->IsDestroyed())
      CallHook(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void Runtime::Quit() {
  if (quitRequested_) return;
  // Set before the hooks, so one that calls Quit again does not start a second round.
  quitRequested_ = true;
  auto live = live_;
  for (auto& c : live)
    if (!c->IsDestroyed()) CallHook(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

// These free functions need a current runtime, as they use the result of Runtime::Current without
// a check.
SceneObject* Instantiate(const Prefab& prefab, Transform* parent) {
  return Runtime::Current()->Instantiate(prefab, parent);
}
SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
  return Runtime::Current()->Instantiate(original, parent);
}
SceneObject* Instantiate(const Prefab& prefab, Vector3 position, float rotation,
                         Transform* parent) {
  return Runtime::Current()->Instantiate(prefab, position, rotation, parent);
}

}  // namespace engine
