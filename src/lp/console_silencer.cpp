#include "lp/console_silencer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace spotplan::lp {
namespace {

void flush_all() {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(stdout);
  std::fflush(stderr);
}

}  // namespace

ConsoleSilencer::ConsoleSilencer() {
  flush_all();
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd < 0) return;
  saved_out_ = ::dup(STDOUT_FILENO);
  saved_err_ = ::dup(STDERR_FILENO);
  if (saved_out_ >= 0) ::dup2(null_fd, STDOUT_FILENO);
  if (saved_err_ >= 0) ::dup2(null_fd, STDERR_FILENO);
  ::close(null_fd);
}

ConsoleSilencer::~ConsoleSilencer() {
  flush_all();
  if (saved_out_ >= 0) {
    ::dup2(saved_out_, STDOUT_FILENO);
    ::close(saved_out_);
  }
  if (saved_err_ >= 0) {
    ::dup2(saved_err_, STDERR_FILENO);
    ::close(saved_err_);
  }
}

}  // namespace spotplan::lp
