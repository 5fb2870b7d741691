#pragma once
// Whole data files from outside the program (scenes, templates, resources, models,
// replays): only a regular file is read, and never more than the caller allows.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {

// A data file that cannot be used; the message names the file and what is wrong.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::uintmax_t NO_SIZE_LIMIT = std::numeric_limits<std::uintmax_t>::max();

// False only when nothing is there. A path that cannot be looked at counts as present,
// so that reading it says why.
bool DataFileExists(const std::filesystem::path& file);

// The bytes of file. DataError naming the file when it is missing or unreadable, a
// folder, a device, pipe or socket, or larger than maxBytes (refused before reading).
std::string ReadDataFile(const std::filesystem::path& file, std::uintmax_t maxBytes = NO_SIZE_LIMIT);

}  // namespace engine
