#include "files/file_io.h"

#include <unistd.h>

#include <array>
#include <cerrno>

namespace spotplan::files {

int write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

ReadResult read_at_most(int fd, std::size_t limit) {
  ReadResult result;
  std::array<char, 64 * 1024> chunk{};
  while (result.bytes.size() <= limit) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.error_number = errno;
      break;
    }
    if (got == 0) break;
    result.bytes.append(chunk.data(), static_cast<std::size_t>(got));
  }
  if (result.bytes.size() > limit + 1) result.bytes.resize(limit + 1);
  return result;
}

CopyResult copy_all(int from, int to) {
  CopyResult result;
  std::array<char, 256 * 1024> buffer{};
  off_t offset = 0;
  for (;;) {
    const ssize_t got = ::pread(from, buffer.data(), buffer.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.read_error = errno;
      break;
    }
    if (got == 0) break;
    offset += got;
    if (const int error = write_all(to, buffer.data(), static_cast<std::size_t>(got)); error != 0) {
      result.write_error = error;
      break;
    }
  }
  return result;
}

}  // namespace spotplan::files
