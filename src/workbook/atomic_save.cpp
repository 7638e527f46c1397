#include "workbook/atomic_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "workbook/errors.h"

namespace spotplan::workbook {

namespace {

std::string system_reason() { return std::strerror(errno); }

mode_t default_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// fsync of a file or folder by path.
void flush_to_disk(const std::filesystem::path& path, int flags, const std::string& what) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) throw WorkbookError("cannot open " + what + " to flush it: " + system_reason());
  const bool ok = ::fsync(fd) == 0;
  const std::string reason = ok ? std::string() : system_reason();
  ::close(fd);
  if (!ok) throw WorkbookError("cannot flush " + what + " to disk: " + reason);
}

}  // namespace

void save_atomically(const std::filesystem::path& target,
                     const std::function<void(const std::filesystem::path& temporary)>& write) {
  const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  // Named first: GCC 12 warns falsely (-Wrestrict) when a literal is joined to a temporary string.
  const std::string file_name = target.filename().string();
  std::string pattern = (folder / ("." + file_name + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) throw WorkbookError("cannot create a temporary file in " + folder.string() + ": " + system_reason());
  const std::filesystem::path temporary(name.data());
  struct stat existing {};
  const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : default_mode();
  const bool mode_ok = ::fchmod(fd, mode) == 0;
  ::close(fd);
  try {
    if (!mode_ok) throw WorkbookError("cannot set the permissions of " + temporary.string() + ": " + system_reason());
    write(temporary);
    // The writer may have replaced the file by renaming: flush it by name.
    flush_to_disk(temporary, O_RDONLY, temporary.string());
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
      throw WorkbookError("cannot rename " + temporary.string() + " over the file: " + system_reason());
    }
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  flush_to_disk(folder, O_RDONLY | O_DIRECTORY, "the folder " + folder.string());
}

}  // namespace spotplan::workbook
