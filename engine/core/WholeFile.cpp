#include "engine/core/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace engine::files {

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

bool Descriptor::close() {
  const int fd = fd_;
  fd_ = -1;
  return ::close(fd) == 0;
}
namespace {

std::string reason(int error) {
  return std::strerror(error);
}

// What stands at a path that is not a regular file, for the one line that refuses it.
std::string notRegular(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  return "is a device, not a regular file";
}


// A name beside `path` that no other writer (another run, another thread) is using now, and
// that nobody can guess ahead to put a link there.
std::filesystem::path temporaryName(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  char tail[64];
  std::snprintf(tail, sizeof tail, ".%ld-%08x.new", static_cast<long>(::getpid()),
                salt ^ (counter.fetch_add(1) * 0x9E3779B9u));
  std::filesystem::path name = path;
  name += tail;
  return name;
}

}  // namespace

int openRegular(const std::filesystem::path& path, std::string& why, bool* missing) {
  if (missing) *missing = false;
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) {
    if (missing) *missing = errno == ENOENT;
    why = "cannot be opened (" + reason(errno) + ")";
    return -1;
  }
  // A device is not even opened: opening some has effects of its own.
  if (!S_ISREG(before.st_mode)) {
    why = notRegular(before.st_mode);
    return -1;
  }
  // Non-blocking, so that a FIFO swapped in since the look above cannot hold the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (missing) *missing = errno == ENOENT;
    why = "cannot be opened (" + reason(errno) + ")";
    return -1;
  }
  struct stat opened {};
  const bool known = ::fstat(fd, &opened) == 0;
  if (!known || !S_ISREG(opened.st_mode)) {
    why = known ? notRegular(opened.st_mode) : "cannot be opened (" + reason(errno) + ")";
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

ReadResult readWhole(const std::filesystem::path& path, std::size_t maxBytes, std::string& bytes,
                     std::string& why) {
  bytes.clear();
  bool missing = false;
  Descriptor fd(openRegular(path, why, &missing));
  if (fd.get() < 0) return missing ? ReadResult::Missing : ReadResult::Refused;
  // One byte past the cap tells a file that is too large without reading it whole.
  char chunk[1 << 16];
  while (bytes.size() <= maxBytes) {
    const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "cannot be read (" + reason(errno) + ")";
      bytes.clear();
      return ReadResult::Refused;
    }
    if (n == 0) return ReadResult::Read;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  bytes.clear();
  return ReadResult::TooLarge;
}

bool replaceWhole(const std::filesystem::path& path, std::string_view bytes, std::string& why) {
  std::filesystem::path fresh;
  int raw = -1;
  // A name taken meanwhile (or a link planted there) is passed over for another.
  for (int attempt = 0; attempt < 16 && raw < 0; ++attempt) {
    fresh = temporaryName(path);
    raw = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (raw < 0 && errno != EEXIST) break;
  }
  if (raw < 0) {
    why = "cannot create a new file beside it: " + reason(errno);
    return false;
  }
  Descriptor fd(raw);
  auto fail = [&](const std::string& what) {
    why = what;
    if (fd.get() >= 0) fd.close();
    ::unlink(fresh.c_str());
    return false;
  };
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      return fail("the new file could not be written in full (" + reason(n < 0 ? errno : ENOSPC) +
                  ")");
    done += static_cast<std::size_t>(n);
  }
  // On the disk before the rename: after a power cut the name holds one whole file or the other.
  if (::fsync(fd.get()) != 0)
    return fail("the new file could not be written in full (" + reason(errno) + ")");
  if (!fd.close()) return fail("the new file could not be written in full (" + reason(errno) + ")");
  if (::rename(fresh.c_str(), path.c_str()) != 0) return fail(reason(errno));
  return true;
}

}  // namespace engine::files
