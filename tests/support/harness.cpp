/*
 * Sets up what an engine test needs: scratch folders, a headless runtime and class-wide state put
 * back to its defaults. A Harness picks its asset and data folders, creates the runtime on them
 * and passes frame, scene and object calls on to it. ResetClassState is a separate step that the
 * Harness constructor and destructor do not call.
 */
#include "tests/support/harness.hpp"

#include "tests/support/ads.hpp"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>

#include "engine/core/log.hpp"
#include "engine/engine.hpp"
#include "engine/platform/replay_outcome.hpp"
#include "engine/ui/ui_system.hpp"
#include "framework/framework_types.hpp"
#include "framework/monetization/zo_monetization.hpp"
#include "framework/utilities/zo_audio.hpp"
#include "game/drawing/drawing_manager.hpp"
#include "game/editor/level_editor.hpp"
#include "game/editor/proof_run.hpp"
#include "game/editor/test_play.hpp"
#include "game/events/event_manager.hpp"
#include "game/game_types.hpp"
#include "game/level/check_for_ball.hpp"
#include "game/screens/menu_panel.hpp"
#include "game/screens/solution_hint.hpp"
#include "game/screens/sound_controller.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/static_data.hpp"
#include "game/state/target_score.hpp"

namespace testing_support {

namespace {
std::atomic<int> counter{0};
}

void ResetClassState() {
  game::LevelEditor::Close();
  game::TestPlay::Clear();
  game::ProofRun::ResetForTests();
  game::EventManager::ResetForTests();
  game::GameManager::ResetForTests();
  game::TargetScore::ResetForTests();
  game::StaticData::ResetForTests();
  game::CheckForBall::ResetForTests();
  game::DrawingManager::ResetForTests();
  game::SoundController::ResetForTests();
  game::SolutionHint::ResetForTests();
  game::MenuPanel::cheer = false;
  ResetAdState();  // the facade, the advert drivers and initiators, the sounds
  engine::ReplayOutcome::Reset();
}

std::filesystem::path SourceAssets() {
  return SCRIBBALL_SOURCE_ASSETS;
}

TempDir::TempDir(const std::string& prefix) {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  // The process id separates test processes, the counter separates folders within one process, and
  // the random part avoids leftovers of an earlier process with the same id, as in
  // scribball-test-4242-0-31337.
  path_ = base / (prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
                  std::to_string(rd() % 100000));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // The error code overload keeps a failed removal from throwing out of the destructor, which
  // would end the program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// `relative` must not be an absolute path, because the / operator would then drop the scratch
// folder. An existing file is replaced, and the temporary stream closes before the path is
// returned.
std::filesystem::path TempDir::Write(const std::string& relative, const std::string& text) const {
  auto file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

ScratchAssets::ScratchAssets() : TempDir("scribball-assets") {
  for (const char* dir : {"scenes", "prefabs", "resources", "settings", "solutions"})
    std::filesystem::create_directories(path() / dir);
  // The shipped settings, prefabs and resources come along; scenes and solutions do not.
  for (const char* dir : {"settings", "prefabs", "resources"})
    std::filesystem::copy(SourceAssets() / dir, path() / dir,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

Harness::Harness(HarnessOptions options) {
  game::RegisterGameTypes();
  framework::RegisterFrameworkTypes();
  if (options.dataDir.empty()) {
    // The member keeps the folder for as long as the harness lives. A folder given by the caller
    // is not owned and stays, so a later harness can open the same data.
    ownedData_ = std::make_unique<TempDir>("scribball-data");
    dataDir_ = ownedData_->path();
  } else {
    dataDir_ = options.dataDir;
  }
  engine::RuntimeOptions ro;
  ro.assetsDir = options.assetsDir.empty() ? SourceAssets() : options.assetsDir;
  ro.dataDir = dataDir_;
  ro.headless = true;
  ro.maxFixedStepsPerFrame = options.maxFixedStepsPerFrame;
  engine::Log::SetEchoLevel(engine::LogLevel::WARNING);
  engine::Log::Clear();
  runtime_ = engine::CreateRuntime(ro);
  engine::UiSystem::Install(*runtime_);  // the UI and drawing systems, before any frame runs
}

Harness::~Harness() {
  Shutdown();
}

// A second call does nothing, so the destructor can follow an explicit Shutdown. Afterwards
// runtime_ is null, and the calls that go through it must not be used.
void Harness::Shutdown() {
  runtime_.reset();
}

void Harness::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) runtime_->Frame(dt);
}

std::string Harness::LoadScene(const std::string& name) {
  return runtime_->LoadSceneNow(name);
}

engine::SceneObject* Harness::Create(const std::string& name, engine::Transform* parent) {
  return runtime_->CreateObject(name, parent);
}

}  // namespace testing_support
