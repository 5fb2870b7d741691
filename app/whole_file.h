#pragma once
// Writing a file whole or not at all: the text goes to a new temporary file in the same
// folder, is synced to disk and then renamed over the file, so that a crash or a full
// disk leaves either the old file or the new one, never half of one. A character
// device (/dev/null, a terminal) is written in place; anything else in the way is
// refused (engine/core/output_file.h).
#include <filesystem>
#include <string>

namespace app {

// Throws engine::OutputFileError saying what failed; the file is then as it was.
void WriteFileWhole(const std::filesystem::path& file, const std::string& text);

}  // namespace app
