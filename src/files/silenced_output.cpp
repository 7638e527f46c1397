#include "files/silenced_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "files/unique_fd.h"

namespace spotplan::files {

SilencedOutput::SilencedOutput(int fd) : fd_(fd) {
  // What was printed before goes where it was meant to.
  std::fflush(nullptr);
  const UniqueFd null(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (!null.valid()) return;
  saved_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (saved_ >= 0 && ::dup2(null.get(), fd_) < 0) {
    ::close(saved_);
    saved_ = -1;
  }
}

SilencedOutput::~SilencedOutput() {
  if (saved_ < 0) return;
  std::fflush(nullptr);
  ::dup2(saved_, fd_);
  ::close(saved_);
}

}  // namespace spotplan::files
