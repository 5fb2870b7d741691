#include "engine/core/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

namespace {

// Closes the descriptor however reading ends.
class OpenFile {
 public:
  explicit OpenFile(const std::filesystem::path& file)
      // Non-blocking, so that opening a pipe with no writer returns at once; a regular
      // file reads the same either way.
      : fd_(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int Descriptor() const { return fd_; }

 private:
  int fd_;
};

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a pipe, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  return "is not a regular file";
}

// Why the last call failed, as errno tells it: "cannot be read (No such file or directory)".
std::string CannotRead() { return "cannot be read (" + std::generic_category().message(errno) + ")"; }

}  // namespace

bool DataFileExists(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::status(file, error).type() != std::filesystem::file_type::not_found;
}

std::string ReadDataFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  const auto fail = [&](const std::string& what) { return DataError(file.string() + ": " + what); };
  const OpenFile open(file);
  struct stat status {};
  // The checks look at the file that was opened, so nothing can swap it in between.
  if (open.Descriptor() < 0 || ::fstat(open.Descriptor(), &status) != 0) throw fail(CannotRead());
  if (!S_ISREG(status.st_mode)) throw fail(KindOf(status.st_mode));
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  if (size > maxBytes)
    throw fail("is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
               " bytes such a file may have");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(open.Descriptor(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw fail(CannotRead());
    if (n == 0) break;  // the file shrank while it was read
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace engine
