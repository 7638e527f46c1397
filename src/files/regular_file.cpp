#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace spotplan::files {

std::string InputFile::reason() const {
  switch (failure) {
    case OpenFailure::none:
      return {};
    case OpenFailure::system_error:
      return std::strerror(error_number);
    case OpenFailure::folder:
      return "it is a folder";
    case OpenFailure::not_regular:
      return "not a regular file";
    case OpenFailure::symbolic_link:
      return "it is a symbolic link";
  }
  return {};
}

InputFile open_regular_file(const std::filesystem::path& path) {
  InputFile file;
  file.fd = UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status {};
  if (!file.fd.valid() || ::fstat(file.fd.get(), &status) != 0) {
    file.failure = OpenFailure::system_error;
    file.error_number = errno;
  } else if (S_ISDIR(status.st_mode)) {
    file.failure = OpenFailure::folder;
  } else if (!S_ISREG(status.st_mode)) {
    file.failure = OpenFailure::not_regular;
  } else {
    // Reads of a regular file never wait anyway; the flag only served the open.
    const int flags = ::fcntl(file.fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(file.fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    file.size = static_cast<std::uint64_t>(status.st_size);
    file.permissions = status.st_mode & 07777;
    return file;
  }
  file.fd.reset();
  return file;
}

InputFile open_regular_file_to_append(const std::filesystem::path& path, mode_t mode) {
  constexpr int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  InputFile file;
  file.fd = UniqueFd(::open(path.c_str(), flags));
  // Created only where nothing stands: O_EXCL fails on anything there, a dangling link too.
  // One created by someone else in between is then opened as it stands.
  if (!file.fd.valid() && errno == ENOENT) {
    file.fd = UniqueFd(::open(path.c_str(), flags | O_CREAT | O_EXCL, mode));
    if (!file.fd.valid() && errno == EEXIST) file.fd = UniqueFd(::open(path.c_str(), flags));
  }
  struct stat status {};
  if (!file.fd.valid()) {
    // With O_NOFOLLOW, ELOOP is a link under the name; ENXIO a named pipe without reader,
    // or a socket.
    const int error = errno;
    file.failure = error == ELOOP    ? OpenFailure::symbolic_link
                   : error == EISDIR ? OpenFailure::folder
                   : error == ENXIO  ? OpenFailure::not_regular
                                     : OpenFailure::system_error;
    file.error_number = error;
  } else if (::fstat(file.fd.get(), &status) != 0) {
    file.failure = OpenFailure::system_error;
    file.error_number = errno;
  } else if (!S_ISREG(status.st_mode)) {
    // A named pipe with a reader, a device such as /dev/null.
    file.failure = OpenFailure::not_regular;
  } else {
    return file;
  }
  file.fd.reset();
  return file;
}

}  // namespace spotplan::files
