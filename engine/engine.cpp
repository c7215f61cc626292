/*
 * Registers the engine's component classes and assembles a Runtime from its options, the settings
 * factory and the default systems. The caller owns the returned runtime, which has had its systems
 * added but has not been started here.
 */
#include "engine/engine.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/pointer_over.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/physics/target_joint2d.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/row_layout.hpp"
#include "engine/ui/text.hpp"

namespace engine {

// A new described component class of the engine needs a line here as well as its own Describe.
void RegisterEngineTypes() {
  RegisterType<Transform>();
  RegisterType<Camera>();
  RegisterType<LineRenderer>();
  RegisterType<Rigidbody2D>();
  RegisterType<CircleCollider2D>();
  RegisterType<BoxCollider2D>();
  RegisterType<PolygonCollider2D>();
  RegisterType<EdgeCollider2D>();
  RegisterType<TargetJoint2D>();
  RegisterType<SpriteRenderer>();
  RegisterType<Canvas>();
  RegisterType<RectTransform>();
  RegisterType<Image>();
  RegisterType<Text>();
  RegisterType<Button>();
  RegisterType<RowLayout>();
  RegisterType<AudioSource>();
}

std::unique_ptr<Runtime> CreateRuntime(RuntimeOptions options) {
  RegisterEngineTypes();
  // Has to be settled before options is moved into the runtime on the next line.
  if (options.dataDir.empty()) options.dataDir = DataFolder::Default();
  auto runtime = std::make_unique<Runtime>(std::move(options));
  // Refers to the heap object, which stays put when the unique_ptr is returned; capturing the
  // local pointer by reference would leave the lambda dangling.
  Runtime& rt = *runtime;
  rt.SetSettingsFactory(
      [&rt] { return std::make_shared<SettingsStore>(rt.dataDir() / "settings.db"); },
      [](SettingsStore& store) { store.Commit(); });
  rt.AddSystem(std::make_unique<InputSystem>());
  rt.AddSystem(std::make_unique<PhysicsWorld>(rt));
  rt.AddSystem(std::make_unique<PointerOverSystem>());
  return runtime;
}

}  // namespace engine
