#pragma once
// A sound clip: loaded once by name from assets/resources/audio/<name>.wav (or .ogg)
// and shared. The clip knows its length from the file, so the headless audio system
// can tell when a sound would have ended.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/clip_reader.hpp"
#include "engine/core/resources.hpp"

namespace engine {

class AudioClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "audio clip";
  // Null when neither file exists; throws LoadError when the file is damaged.
  static std::shared_ptr<AudioClip> LoadAsset(Resources& resources, const std::string& name);
  // A clip made in code (tests, generated sounds): it has a length but no file.
  static std::shared_ptr<AudioClip> Create(const std::string& name, double lengthSeconds,
                                           int frequency = 44100, int channels = 1);
  // Reads a sound file of the assets folder as loading does: a regular file inside the
  // folder (links followed), of bounded size.
  static std::shared_ptr<AudioClip> FromAssetFile(const Resources& resources,
                                                  const std::filesystem::path& file);
  // Reads a sound file; the display name is used in messages.
  static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& file,
                                             const std::string& displayName);

  double length() const { return info_.length; }
  int frequency() const { return info_.frequency; }
  int channels() const { return info_.channels; }
  uint64_t samples() const { return info_.samples; }
  ClipFormat format() const { return info_.format; }
  // The sound file, empty for clips made in code.
  const std::filesystem::path& file() const { return file_; }

 private:
  ClipInfo info_;
  std::filesystem::path file_;
};

}  // namespace engine
