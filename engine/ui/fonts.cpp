/*
 * Finds the two font files, opens them through a library loaded on demand, and caches one handle
 * per weight and pixel size. The first Get loads and initialises the library; later calls reuse
 * the outcome, including a failure. The handles belong to this object and die with it, so callers
 * must not close or outlive them.
 */
#include "engine/ui/fonts.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.hpp"

namespace engine {

namespace {
constexpr uintmax_t kMaxFontBytes = 64u << 20;

const char* FileName(bool bold) {
  return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}
}  // namespace

Fonts::Fonts() = default;

// Fonts must be closed before TTF_Quit. ttf_ is set whenever fonts_ has entries, because Get
// stores a font only once ready_ is true.
Fonts::~Fonts() {
  for (auto& [key, font] : fonts_) ttf_->TTF_CloseFont(font);
  fonts_.clear();
  if (ready_) ttf_->TTF_Quit();
}

const FontLibrary* Fonts::Library() {
  // A function-local static: the library is opened at most once per process and shared by every
  // Fonts.
  static const auto ttf = OpenOnDemand<FontLibrary>("libSDL2_ttf-2.0.so.0", [](FontLibrary& table) {
    return std::vector<LibrarySymbol>{SCRIBBALL_FONT_FUNCTIONS(SCRIBBALL_LIBRARY_ENTRY)};
  });
  if (!ttf.ok) {
    static bool told = false;
    if (!std::exchange(told, true)) Log::Warning(ttf.error + "; text is not drawn");
  }
  return ttf.get();
}

std::filesystem::path Fonts::Locate(bool bold) {
  const char* name = FileName(bold);
  std::filesystem::path fixed = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / name;
  std::error_code ec;
  if (std::filesystem::is_regular_file(fixed, ec)) return fixed;
  std::vector<std::filesystem::path> roots{"/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
    roots.emplace_back(std::filesystem::path(data) / "fonts");
  if (const char* home = std::getenv("HOME"); home && *home) {
    roots.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
    roots.emplace_back(std::filesystem::path(home) / ".fonts");
  }
  for (auto& root : roots) {
    if (!std::filesystem::is_directory(root, ec)) continue;
    // The error_code forms keep the walk from throwing; an error while advancing ends the search
    // of this root and the next is tried.
    for (auto it = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->path().filename() == name && it->is_regular_file(ec)) return it->path();
  }
  return {};
}

TTF_Font* Fonts::Get(bool bold, int pixelSize) {
  if (!std::exchange(opened_, true)) {
    ttf_ = Library();
    ready_ = ttf_ && ttf_->TTF_Init() == 0;  // counted: every Fonts holds one reference
  }
  if (!ready_) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 1024);
  auto key = std::make_pair(bold, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  int which = bold ? 1 : 0;
  if (files_[which].empty()) files_[which] = Locate(bold);
  // A font file of unbounded size is not handed to the font library.
  std::error_code ec;
  // When file_size fails it returns the largest uintmax_t, so a file whose size cannot be read is
  // turned down here too.
  if (!files_[which].empty() && std::filesystem::file_size(files_[which], ec) > kMaxFontBytes)
    files_[which].clear();
  TTF_Font* font = files_[which].empty()
                       ? nullptr
                       : ttf_->TTF_OpenFont(files_[which].string().c_str(), pixelSize);
  if (!font) {
    if (!warned_[which]) {
      warned_[which] = true;
      Log::Warning(std::string("cannot open the font ") + FileName(bold) + "; text is not drawn");
    }
    // A failure is not cached: the next Get tries again, but the warning is given once per weight.
    return nullptr;
  }
  fonts_[key] = font;
  return font;
}

}  // namespace engine
