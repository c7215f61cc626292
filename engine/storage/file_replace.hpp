#pragma once
// Replacing a file so that a crash, a kill or a full disk at any moment leaves either
// the old file or the new one, whole: the bytes go to a temporary file of this save's
// own in the same folder ("<name>.tmp-<process>-<n>", created exclusively, so saves that
// overlap, in one process or several, never share one), which is flushed to the disk
// and then renamed over the old file; the folder is flushed last so the rename itself
// survives a power cut. Overlapping saves of one file end with one whole record or the
// other: the last rename wins.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// False with the reason in `error`; the old file (if any) is then as it was.
bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// Removes the temporary files that saves of `file` killed part-way left behind: those of
// processes that no longer run (and the "<name>.tmp" of older versions). Returns how
// many went.
int RemoveStaleTemporaries(const std::filesystem::path& file);

// The whole file; false with the reason in `error`.
bool ReadWholeFile(const std::filesystem::path& file, std::string& out, std::string& error);

}  // namespace engine
