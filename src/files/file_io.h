// Reading and writing whole buffers through file descriptors, retrying after interruptions
// and short transfers. Failures keep the errno of the call that failed.
#pragma once

#include <cstddef>
#include <string>

namespace spotplan::files {

// Writes every byte at the descriptor's position; 0, or the errno of the failed write.
int write_all(int fd, const char* data, std::size_t size);

struct ReadResult {
  std::string bytes;
  int error_number = 0;  // errno of the failed read, 0 when the end was reached
};
// Reads from the position to the end, but stops after limit + 1 bytes: a result longer
// than limit means the file holds more.
ReadResult read_at_most(int fd, std::size_t limit);

struct CopyResult {
  int read_error = 0;   // errno of a failed read of the source
  int write_error = 0;  // errno of a failed write of the target
  bool ok() const { return read_error == 0 && write_error == 0; }
};
// Copies all of `from`, from its start, to the position of `to`; `from` keeps its position.
CopyResult copy_all(int from, int to);

}  // namespace spotplan::files
