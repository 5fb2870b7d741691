/*
 * Decides where an output file really goes and wraps the system calls that open and write it.
 * ChooseOutputTarget comes first: its inPlace flag tells whether the path suits OpenInPlace or is
 * to be replaced through a new file. WriteAll then works on either descriptor.
 */
#include "engine/core/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace engine {

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISBLK(mode)) return "a block device";
  return "not a regular file";
}

}  // namespace

OutputTarget ChooseOutputTarget(const std::filesystem::path& file) {
  struct stat named {};
  // Nothing there yet, or a link to nothing: the file (or the link) is made anew.
  if (stat(file.c_str(), &named) != 0) return {file, false};
  if (S_ISCHR(named.st_mode)) return {file, true};
  if (!S_ISREG(named.st_mode))
    throw OutputFileError(std::string(KindOf(named.st_mode)) + " is in its place; it was left as it is");
  struct stat own {};
  // stat followed any link, so lstat looks at the name itself; only a link needs resolving to the
  // file behind it.
  if (lstat(file.c_str(), &own) != 0 || !S_ISLNK(own.st_mode)) return {file, false};
  std::error_code error;
  const std::filesystem::path linked = std::filesystem::canonical(file, error);
  return {error ? file : linked, false};
}

int OpenInPlace(const std::filesystem::path& device) { return open(device.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC); }

int CreateExclusive(const std::filesystem::path& file) {
  return open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    // A write may take only part: if 6 of 10 bytes go, the next call starts at byte 6 and asks for
    // 4.
    const ssize_t wrote = write(fd, bytes + done, size - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace engine
