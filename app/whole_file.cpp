#include "app/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace app {

namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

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
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) Fail("cannot create a file in " + folder.string());
  }
}

// False with errno set when the text could not all be written.
bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

// Makes the rename itself last through a power cut; a folder that cannot be opened
// for that still holds the renamed file.
void SyncFolder(const std::filesystem::path& target) {
  const int fd = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

void WriteFileWhole(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::path temp;
  const int fd = CreateBeside(file, temp);
  // The temporary file goes again whatever fails; errno keeps the first failure.
  const auto giveUp = [&temp](const std::string& what) {
    const int error = errno;
    std::remove(temp.c_str());
    errno = error;
    Fail(what);
  };
  const bool written = WriteAll(fd, text) && fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = close(fd) == 0;
  if (!written) errno = writeError;
  if (!written || !closed) giveUp("cannot write");
  if (std::rename(temp.c_str(), file.c_str()) != 0) giveUp("cannot replace it");
  SyncFolder(file);
}

}  // namespace app
