#pragma once
// Output files the user names (a screenshot, a recording, a state dump) are written whole
// or not at all: into a new file beside the target, flushed to the disk, then renamed
// over it, so a full disk or a crash never leaves half a file. A symbolic link is
// written through (its target is replaced, the link stays); anything that is not a
// regular file (a device, a pipe, a folder) is refused.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// False with one line in error ("cannot write \"out.png\": No space left on device").
// The file's folder must exist: it is never made.
bool WriteOutputFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// The same checks before anything is written (the folder, not a folder, not a device):
// false with the line WriteOutputFile would give.
bool CanWriteOutputFile(const std::filesystem::path& file, std::string& error);

}  // namespace engine
