#include "fuzz/scratch_folder.h"

#include <unistd.h>

#include <system_error>

namespace fuzz {

namespace {

// Memory-backed where the system has it: the preferences store syncs every write,
// which on a disk would make each input take milliseconds.
std::filesystem::path ScratchRoot() {
  std::error_code error;
  const std::filesystem::path memory = "/dev/shm";
  return std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& name)
    : path_(ScratchRoot() / ("wingline-fuzz-" + name + "-" + std::to_string(::getpid()))) {
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::Empty() const {
  for (const auto& entry : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(entry.path());
}

}  // namespace fuzz
