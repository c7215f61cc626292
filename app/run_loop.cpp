#include "app/run_loop.hpp"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>

#include <fmt/format.h>

#include "app/adverts.hpp"
#include "app/asset_check.hpp"
#include "app/backends.hpp"
#include "app/input_bridge.hpp"
#include "app/level_rating.hpp"
#include "app/level_share.hpp"
#include "app/proof_recorder.hpp"
#include "app/proof_replay.hpp"
#include "app/replay.hpp"
#include "app/state_dump.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/shown_text.hpp"
#include "engine/engine.hpp"
#include "engine/platform/output_file.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/replay_outcome.hpp"
#include "engine/render/screen.hpp"
#include "engine/storage/settings_store.hpp"
#include "framework/framework_types.hpp"
#include "game/editor/editor_panel.hpp"
#include "game/game_types.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

int Usage(std::ostream& err, const std::string& why) {
  err << "scribball: " << engine::ShownText(why) << "\n";
  return EXIT_USAGE;
}

// A muted run never opens the sound device; the window opens it when the first sound plays.
std::unique_ptr<engine::AudioOutput> MakeAudio(const Options& o) {
  if (o.headless || o.mute) return std::make_unique<engine::HeadlessAudio>();
  return engine::MixerOutputOnFirstSound();
}

std::unique_ptr<engine::AddressOpener> MakeOpener(const Options& o) {
  if (o.headless) return std::make_unique<engine::RecordingOpener>();
  return std::make_unique<engine::DesktopOpener>();
}

}  // namespace

std::string FirstScene(const fs::path& assetsDir) {
  fs::path scenes = assetsDir / "scenes";
  std::error_code ec;
  if (fs::is_regular_file(scenes / (std::string(kPreferredFirstScene) + ".json"), ec))
    return kPreferredFirstScene;
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(scenes, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      names.push_back(entry.path().stem().string());
  // Directory order is unspecified, so sorting makes the choice repeatable. It goes by characters:
  // "Level10" comes before "Level2".
  std::sort(names.begin(), names.end());
  return names.empty() ? "" : names.front();
}

float StepRan(const engine::Runtime& runtime, float timeScale) {
  // The frame's length as the runtime took it (clamped); where a bound on the steps one
  // frame may catch up cut the game time short, the length that game time stands for,
  // so that a runtime without the bound runs the same fixed steps from it.
  float real = runtime.unscaledDeltaTime();
  float game = runtime.deltaTime();
  // A real step of 0.25 s at scale 2 stands for 0.5 s of game time. If a bound left 0.1 s, the
  // result is 0.05 s, which gives 0.1 s again at scale 2. A scale of 0 skips the division and
  // keeps the real length.
  if (timeScale > 0 && game < real * timeScale) return game / timeScale;
  return real;
}

uint64_t RunFrames(engine::Runtime& runtime, engine::Backend& backend, InputBridge& input,
                   ReplayPlayer* player, ReplayRecorder* recorder, uint64_t limit,
                   std::vector<FrameTime>* frameTimes, ProofRecorder* proof,
                   ProofReplay* proofReplay) {
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  uint64_t n = 0;
  auto last = Clock::now();
  while (n < limit) {
    if (proofReplay && proofReplay->busy()) {
      // A proof replayed in the game takes the frame's turn: as many of its frames as fit,
      // then the wait (a page hands the frame back to the browser). The player's input waits.
      n += proofReplay->Slice(runtime, kProofSlice);
      backend.NextFrameTime();
      if (runtime.quitRequested()) break;
      last = Clock::now();
      continue;
    }
    uint64_t next = runtime.frameCount() + 1;
    if (player) player->BeforeFrame(next, input, runtime);
    if (!backend.PollEvents(runtime)) break;
    // A replay gives each frame the step it had when recorded, so the same fixed steps
    // run in the same frames whatever this backend's frame times are.
    auto waitStart = Clock::now();
    float dt = backend.NextFrameTime();
    auto waitEnd = Clock::now();
    if (player) dt = player->FrameTime(next, dt);
    float timeScale = runtime.timeScale();
    runtime.Frame(dt);
    ++n;
    PointerSample pointer = input.TakeSample(runtime);
    uint64_t frame = runtime.frameCount();
    if (recorder) recorder->AfterFrame(frame, pointer, StepRan(runtime, timeScale));
    if (proof) proof->AfterFrame(frame, pointer, StepRan(runtime, timeScale));
    if (player) player->AfterFrame(frame);
    backend.Present(runtime);
    if (frameTimes) {
      auto now = Clock::now();
      frameTimes->push_back({ms(now - last), ms(now - last - (waitEnd - waitStart))});
      last = now;
    }
    if (runtime.quitRequested()) break;
    if (player && player->over(frame)) break;
  }
  return n;
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CommandLine cl = ParseCommandLine(args);
  switch (cl.action) {
    case CommandLine::Action::HELP:
      out << HelpText();
      return EXIT_OK;
    case CommandLine::Action::VERSION:
      out << VersionText();
      return EXIT_OK;
    case CommandLine::Action::USAGE_ERROR:
      return Usage(err, cl.error);
    case CommandLine::Action::RUN:
      break;
  }
  try {
    return Run(cl.options, out, err);
  } catch (const std::exception& e) {
    // Hooks and loaders report their own faults; this is the last word on anything else.
    return Usage(err, std::string("stopped: ") + e.what());
  }
}

int Run(const Options& o, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!o.assetsDir.empty() && !fs::is_directory(o.assetsDir, ec))
    return Usage(err, "--assets: no such folder \"" + o.assetsDir.string() + "\"");
  if (!o.dataDir.empty()) {
    fs::create_directories(o.dataDir, ec);
    if (!fs::is_directory(o.dataDir, ec))
      return Usage(err, "--data-dir: cannot use \"" + o.dataDir.string() + "\" as a folder");
  }

  // An output that cannot be written is told before the run, not after it.
  for (auto [flag, file] : {std::pair{"--screenshot", &o.screenshot},
                            {"--dump", &o.dump},
                            {"--frame-times", &o.frameTimes},
                            {"--record", &o.record},
                            {"--export", &o.exportFile}}) {
    std::string why;
    if (!file->empty() && !engine::CanWriteOutputFile(*file, why))
      return Usage(err, std::string(flag) + ": " + why);
  }

  game::RegisterGameTypes();
  framework::RegisterFrameworkTypes();
  engine::ReplayOutcome::Reset();

  std::optional<ReplayPlayer> player;
  if (!o.replay.empty()) {
    try {
      player.emplace(ReplayFile::Read(o.replay));
    } catch (const engine::LoadError& e) {
      return Usage(err, e.what());
    }
  }
  std::string mode = !o.mode.empty() ? o.mode : player ? player->replay().mode : "";
  engine::Application::SetLaunchMode(mode);

  engine::RuntimeOptions ro;
  ro.assetsDir = o.assetsDir.empty() ? fs::path() : fs::absolute(o.assetsDir, ec);
  ro.dataDir = o.dataDir;
  ro.headless = o.headless;
  if (!o.headless) ro.maxFixedStepsPerFrame = engine::Runtime::kWindowMaxFixedStepsPerFrame;
  std::unique_ptr<engine::Runtime> ownedRuntime = engine::CreateRuntime(ro);
  engine::Runtime& runtime = *ownedRuntime;
  // A damaged physics.json is the reason to stop, before any scene that names its layers.
  if (!o.check && !runtime.settingsError().empty()) return Usage(err, runtime.settingsError());
  InstallProofChecker(runtime.assetsDir());
  InstallLevelRater(runtime.assetsDir(), runtime.dataDir());
  if (!o.exportLevel.empty()) return ExportLevelFile(o, runtime, out, err);
  if (!o.importFile.empty()) return ImportLevelFile(o, runtime, out, err);
  if (!o.rateLevel.empty()) return RateLevelFile(o, runtime, out, err);

  if (o.check) {
    CheckReport report = CheckAssets(runtime);
    for (auto& line : report.failures) err << line << "\n";
    out << "checked " << report.checked << " files: "
        << (report.failures.empty() ? std::string("all valid")
                                    : std::to_string(report.failures.size()) + " failed")
        << "\n";
    return report.failures.empty() ? EXIT_OK : EXIT_USAGE;
  }

  std::string backendError;
  Options backendOptions = o;
  if (player && !o.sizeGiven && player->replay().screenWidth > 0) {
    // The recording's pixels, so that its pointer positions convert as they did.
    backendOptions.width = player->replay().screenWidth;
    backendOptions.height = player->replay().screenHeight;
    engine::FitScreen(backendOptions.width, backendOptions.height);
  }
  std::unique_ptr<engine::Backend> backend = MakeBackend(backendOptions, backendError);
  if (!backend) return Usage(err, backendError);
  backend->Attach(runtime);
  auto* audio = runtime.AddSystem(std::make_unique<engine::AudioSystem>(MakeAudio(o)));
  audio->SetMuted(o.mute);
  runtime.AddSystem(std::make_unique<engine::PlatformServices>(MakeOpener(o)));
  InstallAdverts(runtime, o);

  if (o.editor) {
    std::string why;
    if (!game::EditorPanel::OpenSession(o.editorLevel, &why)) return Usage(err, "--editor: " + why);
  }
  std::string scene = o.editor           ? game::EditorPanel::kSceneName
                      : !o.scene.empty() ? o.scene
                      : player           ? player->replay().scene
                                         : FirstScene(runtime.assetsDir());
  if (scene.empty()) return Usage(err, "no scenes in " + (runtime.assetsDir() / "scenes").string());
  // Validated first, so a damaged file is told once, as the reason of the exit.
  engine::BuiltTree tree;
  try {
    tree = engine::SceneLoader::BuildScene(runtime.resources(), scene);
  } catch (const engine::LoadError& e) {
    // A scene the replay named is the replay's fault: the line names the replay too.
    if (o.scene.empty() && player) return Usage(err, o.replay.string() + ": /scene: " + e.what());
    return Usage(err, e.what());
  }
  std::string loadError = runtime.LoadSceneNow(scene, std::move(tree));
  if (!loadError.empty()) return Usage(err, loadError);
  EnsureAdvertDrivers(runtime);

  std::optional<ReplayRecorder> recorder;
  if (!o.record.empty()) {
    recorder.emplace(scene, mode);
    recorder->SetScreen(engine::Screen::width(), engine::Screen::height());
  }
  InputBridge input;

  uint64_t limit = UINT64_MAX;
  if (o.frames)
    limit = *o.frames;
  else if (o.headless && player) {
    const Replay& r = player->replay();
    limit =
        std::max<uint64_t>((r.events.empty() ? 0 : r.events.back().frame) + r.settle, r.frames) +
        kReplaySlackFrames;
  } else if (o.headless) {
    limit = kDefaultHeadlessFrames;
  }
  std::vector<FrameTime> frameTimes;
  // Test play in the editor records its sessions (in a replayed session too: its win is
  // as real).
  auto proof = std::make_shared<ProofRecorder>();
  game::TestPlay::SetRecorder(proof);
  // An imported level's proof that no checker replays (the page) is replayed in the game.
  ProofReplay proofReplay;
  RunFrames(runtime, *backend, input, player ? &*player : nullptr, recorder ? &*recorder : nullptr,
            limit, o.frameTimes.empty() ? nullptr : &frameTimes, proof.get(), &proofReplay);
  game::TestPlay::SetRecorder(nullptr);
  if (!runtime.quitRequested()) runtime.Quit();

  int status = EXIT_OK;
  std::string error;
  if (!o.screenshot.empty() && !backend->SaveScreenshot(runtime, o.screenshot, error))
    status = Usage(err, "--screenshot: " + error);
  if (!o.dump.empty() && !WriteDump(runtime, o.dump, error))
    status = Usage(err, "--dump: " + error);
  if (!o.frameTimes.empty()) {
    std::string text;
    for (const FrameTime& t : frameTimes) text += fmt::format("{:.3f} {:.3f}\n", t.wall, t.work);
    if (!engine::WriteOutputFile(o.frameTimes, text, error))
      status = Usage(err, "--frame-times: " + error);
  }
  if (recorder && !ReplayFile::Save(recorder->Finish(runtime.frameCount()), o.record, error))
    status = Usage(err, "--record: " + error);
  if (player && status == EXIT_OK) {
    // A whole session played in the mode it was recorded in ends in the same frame.
    bool sameMode = o.mode.empty() || o.mode == player->replay().mode;
    Verdict verdict = Judge(*player, o.replay.string(), runtime.frameCount(), sameMode);
    (verdict.passed ? out : err) << verdict.message << "\n";
    if (!verdict.passed) status = EXIT_REPLAY_FAILED;
  }
  // The last writes wait a bounded time for another instance's lock; a run that lost
  // progress does not end as a success.
  if (engine::SettingsStore* store = runtime.openedSettings();
      store && (!store->Flush() || store->saveState() != engine::SettingsStore::SaveState::SAVED) &&
      status == EXIT_OK) {
    err << "scribball: progress could not be saved\n";
    status = EXIT_PROGRESS_LOST;
  }
  return status;
}

}  // namespace app
