#include "run/file_copy.h"

#include <fmt/format.h>

#include <cstring>

#include "files/atomic_replace.h"
#include "files/file_io.h"
#include "files/regular_file.h"

namespace spotplan {

std::string copy_file_atomically(const std::filesystem::path& source, const std::filesystem::path& target) {
  const files::InputFile in = files::open_regular_file(source);
  if (!in) return fmt::format("cannot open {}: {}", source.string(), in.reason());
  try {
    // The copy takes the source's permissions.
    files::replace_file(target,
                        [&](int out) {
                          const files::CopyResult copied = files::copy_all(in.fd.get(), out);
                          if (copied.read_error != 0) {
                            throw files::FileError(
                                fmt::format("cannot read {}: {}", source.string(), std::strerror(copied.read_error)));
                          }
                          if (copied.write_error != 0) {
                            throw files::FileError(
                                fmt::format("cannot write {}: {}", target.string(), std::strerror(copied.write_error)));
                          }
                        },
                        {.mode = in.permissions});
  } catch (const files::FileError& error) {
    return error.what();
  }
  return {};
}

}  // namespace spotplan
