#pragma once
// A folder of its own for one fuzzing process, removed when the process ends.
#include <filesystem>
#include <string>

namespace fuzz {

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Removes everything inside, keeping the folder.
  void Empty() const;

 private:
  std::filesystem::path path_;
};

}  // namespace fuzz
