#pragma once
// Files the run writes for itself (a report, a replay, a sound file) and where they go:
// a regular file, or none yet, is replaced whole through a new temporary file beside
// it; a character device (/dev/null, a terminal) is written in place; anything else
// in the way (a folder, a pipe, a socket, a block device) is refused and left alone.
#include <cstddef>
#include <filesystem>
#include <stdexcept>

namespace engine {

// The file cannot be written there; the message says why without naming it.
class OutputFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OutputTarget {
  // What is written or replaced: the file itself, or the existing file a symbolic link
  // names, so that the link stays a link.
  std::filesystem::path path;
  // A character device, which is opened and written as it is.
  bool inPlace = false;
};

// Throws OutputFileError when something other than a regular file or a character
// device is in the way.
OutputTarget ChooseOutputTarget(const std::filesystem::path& file);

// Opens a character device to write it, never creating or truncating anything: the
// descriptor, or -1 with errno set.
int OpenInPlace(const std::filesystem::path& device);

// Creates file new for writing; fails (-1, errno EEXIST) when anything is there, a
// symbolic link included, so that nothing is written through a link.
int CreateExclusive(const std::filesystem::path& file);

// Writes all size bytes, going on after interruptions; false with errno set when the
// file takes no more.
bool WriteAll(int fd, const void* data, std::size_t size);

}  // namespace engine
