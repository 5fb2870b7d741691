#include "app/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/output_file.h"

namespace app {

namespace {

// What failed, and errno's words for why.
[[noreturn]] void Fail(const std::string& what) { throw engine::OutputFileError(what + ": " + std::strerror(errno)); }

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : ".";
}

// A new file beside target that no one else writes; its name starts with a dot so
// that a listing of the folder does not show it while it is written.
int CreateBeside(const std::filesystem::path& target, std::filesystem::path& temp) {
  const std::filesystem::path folder = FolderOf(target);
  std::filesystem::path prefix = folder / ".";
  prefix += target.filename();
  prefix += ".";
  prefix += std::to_string(getpid()) + "-";
  for (int n = 0;; ++n) {
    temp = prefix;
    temp += std::to_string(n) + ".tmp";
    const int fd = engine::CreateExclusive(temp);
    if (fd >= 0) return fd;
    if (errno != EEXIST) Fail("cannot create a file in " + folder.string());
  }
}

// Makes the rename itself last through a power cut; a folder that cannot be opened
// for that still holds the renamed file.
void SyncFolder(const std::filesystem::path& target) {
  const int fd = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

void WriteDevice(const std::filesystem::path& device, const std::string& text) {
  const int fd = engine::OpenInPlace(device);
  if (fd < 0) Fail("cannot open the device");
  const bool written = engine::WriteAll(fd, text.data(), text.size());
  const int writeError = errno;
  const bool closed = close(fd) == 0;
  if (!written) errno = writeError;
  if (!written || !closed) Fail("cannot write to the device");
}

}  // namespace

void WriteFileWhole(const std::filesystem::path& file, const std::string& text) {
  const engine::OutputTarget target = engine::ChooseOutputTarget(file);
  if (target.inPlace) return WriteDevice(target.path, text);
  std::filesystem::path temp;
  const int fd = CreateBeside(target.path, temp);
  // The temporary file goes again whatever fails; errno keeps the first failure.
  const auto giveUp = [&temp](const std::string& what) {
    const int error = errno;
    std::remove(temp.c_str());
    errno = error;
    Fail(what);
  };
  const bool written = engine::WriteAll(fd, text.data(), text.size()) && fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = close(fd) == 0;
  if (!written) errno = writeError;
  if (!written || !closed) giveUp("cannot write");
  if (std::rename(temp.c_str(), target.path.c_str()) != 0) giveUp("cannot replace it");
  SyncFolder(target.path);
}

}  // namespace app
