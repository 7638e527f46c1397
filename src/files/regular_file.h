// Opening a file only when it is a regular file: a named pipe in its place would block the
// open for ever, and a device such as /dev/zero would feed bytes without end (or, written to,
// swallow them). Inputs are read through it, and the log file is appended through it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "files/unique_fd.h"

namespace spotplan::files {

enum class OpenFailure { none, system_error, folder, not_regular, symbolic_link };

struct InputFile {
  UniqueFd fd;  // open (for reading, or for appending) when failure is none
  OpenFailure failure = OpenFailure::none;
  int error_number = 0;      // errno of the call that failed, for system_error
  std::uint64_t size = 0;    // as the file system gives it
  unsigned permissions = 0;  // the mode's permission bits
  explicit operator bool() const { return failure == OpenFailure::none; }
  // "No such file or directory", "it is a folder", "not a regular file", "it is a symbolic link".
  std::string reason() const;
};

// The open does not wait (a pipe without writer opens at once) and the type is checked on
// the opened file, so nothing can be swapped in between the check and the reading.
InputFile open_regular_file(const std::filesystem::path& path);

// Opens the file for appending, and creates it, with `mode` less the umask, when nothing
// stands under its name. Never through a symbolic link (one in its place could lead the
// writes anywhere, or create a file anywhere) and with the same checks as above; size and
// permissions are not filled in.
InputFile open_regular_file_to_append(const std::filesystem::path& path, mode_t mode = 0666);

}  // namespace spotplan::files
