// A lock on a folder that leaves no file behind and dies with its process: an exclusive
// flock on the folder's own descriptor, which the kernel releases when the process (and
// every child it forked) has ended, however it ends.
#pragma once

#include <filesystem>

#include "files/unique_fd.h"

namespace spotplan::files {

enum class FolderLockState {
  held,            // this process holds the lock for as long as the FolderLock lives
  held_elsewhere,  // another process holds it
  unavailable,     // the folder's file system takes no such lock (some network file systems): none held
};

struct FolderLock {
  UniqueFd fd;
  FolderLockState state = FolderLockState::unavailable;
};

// Takes the lock of `folder` without waiting.
FolderLock lock_folder(const std::filesystem::path& folder);

}  // namespace spotplan::files
