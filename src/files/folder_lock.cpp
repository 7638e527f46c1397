#include "files/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace spotplan::files {

FolderLock lock_folder(const std::filesystem::path& folder) {
  FolderLock lock;
  // Read-only, so that a folder the process may not write in can be locked as well; closed
  // on exec, so that no program it starts keeps the lock.
  lock.fd = UniqueFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!lock.fd.valid()) return lock;
  int result = 0;
  do {
    result = ::flock(lock.fd.get(), LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    lock.state = FolderLockState::held;
  } else if (errno == EWOULDBLOCK) {
    lock.state = FolderLockState::held_elsewhere;
  }
  return lock;
}

}  // namespace spotplan::files
