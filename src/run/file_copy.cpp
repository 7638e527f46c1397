#include "run/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <cstring>
#include <vector>

namespace spotplan {
namespace {

std::string errno_text() { return std::strerror(errno); }

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Streams source into the open temporary file; returns the reason of a failure.
std::string copy_into(int in, int out, const std::filesystem::path& source, const std::filesystem::path& temp) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return fmt::format("cannot read {}: {}", source.string(), errno_text());
    }
    if (!write_all(out, buffer.data(), static_cast<std::size_t>(got))) {
      return fmt::format("cannot write {}: {}", temp.string(), errno_text());
    }
  }
  if (::fsync(out) != 0) return fmt::format("cannot write {}: {}", temp.string(), errno_text());
  return {};
}

}  // namespace

std::string copy_file_atomically(const std::filesystem::path& source, const std::filesystem::path& target) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fmt::format("cannot open {}: {}", source.string(), errno_text());
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  // Named first: GCC 12 warns falsely (-Wrestrict) when a literal is joined to a temporary string.
  const std::string file_name = target.filename().string();
  std::string pattern = (folder / ("." + file_name + ".XXXXXX")).string();
  const int out = ::mkstemp(pattern.data());
  if (out < 0) {
    const std::string reason = fmt::format("cannot create a temporary file in {}: {}", folder.string(), errno_text());
    ::close(in);
    return reason;
  }
  const std::filesystem::path temp = pattern;
  // mkstemp creates the file for its owner only; the copy takes the source's permissions.
  struct stat source_status {};
  if (::fstat(in, &source_status) == 0) ::fchmod(out, source_status.st_mode & 07777);
  std::string reason = copy_into(in, out, source, temp);
  ::close(in);
  if (::close(out) != 0 && reason.empty()) reason = fmt::format("cannot write {}: {}", temp.string(), errno_text());
  if (reason.empty() && ::rename(temp.c_str(), target.c_str()) != 0) {
    reason = fmt::format("cannot replace {}: {}", target.string(), errno_text());
  }
  if (!reason.empty()) {
    ::unlink(temp.c_str());
    return reason;
  }
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace spotplan
