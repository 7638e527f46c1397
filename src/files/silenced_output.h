// Keeping what a library prints on its own away from the console.
#pragma once

namespace spotplan::files {

// While alive, the descriptor (the error stream, say) leads to /dev/null; it is put back
// when this ends. For the calls of a library that prints diagnostics of its own, which the
// program turns into messages of its own; nothing of the program may print meanwhile.
class SilencedOutput {
 public:
  explicit SilencedOutput(int fd);
  ~SilencedOutput();
  SilencedOutput(const SilencedOutput&) = delete;
  SilencedOutput& operator=(const SilencedOutput&) = delete;

 private:
  int fd_;
  int saved_ = -1;  // where the descriptor led before, while silenced
};

}  // namespace spotplan::files
