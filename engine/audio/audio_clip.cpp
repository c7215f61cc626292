/*
 * Turns a clip name or a file path into an AudioClip that keeps the parsed ClipInfo and the path,
 * while the bytes read are dropped on return. LoadAsset finds the file, FromAssetFile checks it
 * against the assets folder, and FromFile reads and parses it. A bad or unknown name gives null,
 * but a file that exists and cannot be read or parsed throws LoadError.
 */
#include "engine/audio/audio_clip.hpp"

#include <fstream>
#include <vector>

namespace engine {

namespace {
// Subfolders such as "ui/click" pass. A leading slash is refused because joining an absolute path
// would replace the folder, and ".." is refused anywhere, even in "a..b".
bool IsClipName(const std::string& name) {
  return !name.empty() && name.find("..") == std::string::npos && name.front() != '/' &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadAsset(Resources& resources, const std::string& name) {
  if (!IsClipName(name)) return nullptr;
  auto folder = resources.assetsDir() / "resources" / "audio";
  // The .wav wins when both exist, and a damaged one throws rather than falling back to the .ogg.
  for (const char* extension : {".wav", ".ogg"}) {
    auto file = folder / (name + extension);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) continue;
    return FromAssetFile(resources, file);
  }
  return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::FromAssetFile(const Resources& resources,
                                                    const std::filesystem::path& file) {
  resources.CheckFile(file, ClipReader::kMaxFileSize);
  return FromFile(file, resources.DisplayPath(file));
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file,
                                               const std::string& displayName) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec) throw LoadError(displayName, "", "cannot be read");
  // Checked before the buffer is allocated, so the limit also bounds memory for callers that come
  // here directly.
  if (size > ClipReader::kMaxFileSize) throw LoadError(displayName, "", "sound file too large");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::ifstream in(file, std::ios::binary);
  if (!in ||
      !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    throw LoadError(displayName, "", "cannot be read");
  auto clip = std::make_shared<AudioClip>();
  std::string error;
  // The match is case-sensitive: any other extension, ".OGG" included, goes to the WAV reader.
  bool ogg = file.extension() == ".ogg";
  bool ok = ogg ? ClipReader::ReadOggVorbis(bytes.data(), bytes.size(), clip->info_, error)
                : ClipReader::ReadWav(bytes.data(), bytes.size(), clip->info_, error);
  if (!ok) throw LoadError(displayName, "", error);
  clip->file_ = file;
  clip->name = file.stem().string();
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, double lengthSeconds,
                                             int frequency, int channels) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->info_.frequency = frequency;
  clip->info_.channels = channels;
  clip->info_.length = lengthSeconds < 0 ? 0 : lengthSeconds;
  // Counted per channel and rounded down: 0.5 seconds at 44100 gives 22050, mono or stereo.
  clip->info_.samples = static_cast<uint64_t>(clip->info_.length * frequency);
  return clip;
}

}  // namespace engine
