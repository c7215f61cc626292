#pragma once
// The test harness: a headless runtime with a fresh data folder, the shipped assets (or
// a scratch copy a test writes files into), every type registered, and frame stepping.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/runtime.hpp"

namespace testing_support {

// A scratch folder removed when the object goes.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "scribball-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes a file below the folder (creating folders), returns its path.
  std::filesystem::path Write(const std::string& relative, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

struct HarnessOptions {
  // Empty: the shipped assets. Otherwise a folder a test prepared (see ScratchAssets).
  std::filesystem::path assetsDir;
  // Empty: a fresh folder removed with the harness.
  std::filesystem::path dataDir;
  // The runtime's bound on fixed steps per frame (0: none, as headless runs have).
  int maxFixedStepsPerFrame = 0;
};

class Harness {
 public:
  Harness() : Harness(HarnessOptions{}) {}
  explicit Harness(HarnessOptions options);
  explicit Harness(const std::filesystem::path& assetsDir)
      : Harness(HarnessOptions{assetsDir, {}}) {}
  ~Harness();

  engine::Runtime& runtime() { return *runtime_; }
  engine::Runtime* operator->() { return runtime_.get(); }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // Runs frames of the headless backend's fixed 1/60 s.
  void Step(int frames = 1, float dt = 1.0f / 60.0f);
  // Runs frames until the predicate holds (true) or the limit passes (false).
  template <class F>
  bool StepUntil(F&& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // Loads a scene at once; returns the error line, empty on success.
  std::string LoadScene(const std::string& name);
  engine::SceneObject* Create(const std::string& name, engine::Transform* parent = nullptr);

  // Ends the runtime (OnDisable/OnDestroy of everything) before the harness goes.
  void Shutdown();

 private:
  std::unique_ptr<TempDir> ownedData_;
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Runtime> runtime_;
};

// A copy of the shipped settings, prefabs and resources with empty scenes/ and
// solutions/ folders, for tests that bring their own files.
class ScratchAssets : public TempDir {
 public:
  ScratchAssets();
};

// Puts the class-wide state of the game and the framework (events, play state, flags,
// the music, the sound player and the monetization facade) and the replay outcome back
// to their defaults, as a new program starts.
void ResetClassState();

// The shipped assets folder of the source tree.
std::filesystem::path SourceAssets();

}  // namespace testing_support
