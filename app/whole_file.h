#pragma once
// Writing a file whole or not at all: the text goes to a temporary file in the same
// folder, is synced to disk and then renamed over the file, so that a crash or a full
// disk leaves either the old file or the new one, never half of one.
#include <filesystem>
#include <string>

namespace app {

// Throws std::system_error saying what failed; the file is then as it was.
void WriteFileWhole(const std::filesystem::path& file, const std::string& text);

}  // namespace app
