// Renders the first frame of every level into one PNG, numbered, for designing levels:
//
//     contact_sheet [--assets DIR] [--columns N] [--size WxH] OUT.png
//
// Each level ("Level" followed by its number, in number order) runs headless for one frame
// in classic mode; its picture goes into a grid with the level's number above it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/cli.hpp"
#include "app/run_loop.hpp"
#include "engine/ui/fonts.hpp"

namespace fs = std::filesystem;

namespace {

// The number drives sorting and the label, while the scene keeps the file's own spelling:
// Level007.json gives 7 and "Level007".
struct Level {
  int number;
  std::string scene;
};

// Level scenes of the assets folder, in number order.
std::vector<Level> FindLevels(const fs::path& assets) {
  std::vector<Level> levels;
  std::error_code ec;
  // With the error code, a folder that cannot be opened yields no entries, and main then reports
  // that there are no levels.
  for (auto& entry : fs::directory_iterator(assets / "scenes", ec)) {
    std::string stem = entry.path().stem().string();
    if (entry.path().extension() != ".json" || !stem.starts_with("Level")) continue;
    std::string digits = stem.substr(5);
    // Rejects names such as "LevelTest", and the four-digit limit keeps std::stoi within range.
    if (digits.empty() || digits.size() > 4 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    levels.push_back({std::stoi(digits), stem});
  }
  // Directory order is unspecified, and comparing numbers puts Level2 before Level10, which
  // comparing names would not.
  std::sort(levels.begin(), levels.end(),
            [](const Level& a, const Level& b) { return a.number < b.number; });
  return levels;
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A null surface is allowed: the pointer then tests false and the deleter is not called.
Surface Wrap(SDL_Surface* s) {
  return Surface(s, &SDL_FreeSurface);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path assets = SCRIBBALL_SOURCE_ASSETS;
  int columns = 6, width = 270, height = 480;
  fs::path out;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option given last without its value matches no option branch and ends in the usage
    // message.
    bool hasValue = i + 1 < argc;
    if (arg == "--assets" && hasValue)
      assets = argv[++i];
    else if (arg == "--columns" && hasValue)
      columns = std::clamp(std::atoi(argv[++i]), 1, 30);
    else if (arg == "--size" && hasValue) {
      if (!app::ParseSize(argv[++i], width, height)) {
        std::fprintf(stderr, "contact_sheet: --size expects WIDTHxHEIGHT\n");
        return 2;
      }
    } else if (!arg.starts_with("-") && out.empty())
      out = arg;
    else {
      std::fprintf(stderr,
                   "usage: contact_sheet [--assets DIR] [--columns N] [--size WxH] OUT.png\n");
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr,
                 "usage: contact_sheet [--assets DIR] [--columns N] [--size WxH] OUT.png\n");
    return 2;
  }
  std::vector<Level> levels = FindLevels(assets);
  if (levels.empty()) {
    std::fprintf(stderr, "contact_sheet: no level scenes in %s\n", (assets / "scenes").c_str());
    return 1;
  }

  std::error_code ec;
  // The process id keeps sheets made at the same time out of each other's folders.
  fs::path scratch = fs::temp_directory_path() / ("scribball-sheet-" + std::to_string(getpid()));
  fs::create_directories(scratch, ec);

  const int label = 44, gap = 12;
  // Rounds up so a partly filled last row gets its space: 13 levels in 6 columns give (13 + 5) / 6
  // = 3 rows.
  int rows = (static_cast<int>(levels.size()) + columns - 1) / columns;
  // One gap leads and one follows each cell. Six columns of 270 make 12 + 6 * 282 = 1704 pixels
  // across; three rows of 480 make 12 + 3 * 536 = 1620 down.
  Surface sheet = Wrap(SDL_CreateRGBSurfaceWithFormat(0, gap + columns * (width + gap),
                                                      gap + rows * (label + height + gap), 32,
                                                      SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 0x33, 0x36, 0x3F, 0xFF));

  TTF_Init();
  // Stays null when no font is found or opened, and the sheet is then drawn without numbers.
  TTF_Font* font = nullptr;
  if (fs::path file = engine::Fonts::Locate(true); !file.empty())
    font = TTF_OpenFont(file.string().c_str(), 30);

  int failed = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const Level& level = levels[i];
    fs::path png = scratch / (level.scene + ".png");
    std::ostringstream quiet;
    // Runs the app inside this process, once per level, with one data folder shared by all runs.
    // Its messages are held in `quiet` and printed only if the level gives no picture.
    int status = app::Main(
        {"--headless", "--assets", assets.string(), "--data-dir", (scratch / "data").string(),
         "--scene", level.scene, "--mode", "classic", "--frames", "1", "--size",
         std::to_string(width) + "x" + std::to_string(height), "--screenshot", png.string()},
        quiet, quiet);
    // Column is the remainder, row the quotient: i = 7 with 6 columns lands in column 1, row 1, at
    // x = 12 + 282 = 294 and y = 12 + 536 = 548 for the default size.
    int x = gap + static_cast<int>(i % columns) * (width + gap);
    int y = gap + static_cast<int>(i / columns) * (label + height + gap);
    if (font) {
      std::string text = std::to_string(level.number);
      Surface t = Wrap(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
      if (t) {
        SDL_Rect at{x + (width - t->w) / 2, y + (label - t->h) / 2, t->w, t->h};
        SDL_BlitSurface(t.get(), nullptr, sheet.get(), &at);
      }
    }
    // A failed run and an unreadable picture both give null here, so one branch handles them.
    Surface shot = Wrap(status == 0 ? IMG_Load(png.string().c_str()) : nullptr);
    SDL_Rect cell{x, y + label, width, height};
    if (!shot) {
      std::fprintf(stderr, "contact_sheet: %s did not render:\n%s", level.scene.c_str(),
                   quiet.str().c_str());
      // Fills the cell with a flat colour and carries on, so one broken level does not cost the
      // whole sheet.
      SDL_FillRect(sheet.get(), &cell, SDL_MapRGBA(sheet->format, 0xF2, 0x54, 0x5B, 0xFF));
      ++failed;
      continue;
    }
    SDL_BlitScaled(shot.get(), nullptr, sheet.get(), &cell);
  }
  // The font has to be closed while SDL_ttf is still initialised.
  if (font) TTF_CloseFont(font);
  TTF_Quit();
  fs::remove_all(scratch, ec);

  if (IMG_SavePNG(sheet.get(), out.string().c_str()) != 0) {
    std::fprintf(stderr, "contact_sheet: cannot write %s: %s\n", out.c_str(), IMG_GetError());
    return 1;
  }
  std::printf("contact_sheet: %zu levels into %s\n", levels.size(), out.c_str());
  // The sheet is written even when levels failed; the exit code still tells a calling script.
  return failed ? 1 : 0;
}
