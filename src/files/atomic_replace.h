// Replacing a file so that it is always either the old file or the whole new one, whatever
// happens meanwhile (a full disk, a crash, a kill), and without a temporary file left behind.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

namespace spotplan::files {

// The reason a file could not be replaced: "cannot write plan_out.xlsx: No space left on device".
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ReplaceOptions {
  // Permissions of the new file; without them it keeps those of the file it replaces, and a
  // new file gets the usual ones (0666 less the umask).
  std::optional<mode_t> mode;
  // A named temporary file even where the file system offers unnamed ones (tests of the
  // fallback use it).
  bool named_temporary = false;
};

// `write` fills the new file through the descriptor it is given (open for reading and
// writing, at offset 0) and throws to give up. The new content goes to a temporary file in
// target's folder: an unnamed one (O_TMPFILE) where the file system allows, else one named
// "." + target's name + "." + six letters or digits. It is flushed to disk, given its name by
// one rename over target, and the folder is flushed. On failure the temporary file is removed,
// target is left as it was, and FileError (or what `write` threw) gives the reason.
//
// A named temporary file exists only for the moments around the rename (or, in the fallback,
// for the whole write); a signal of files/signals.h removes it, and one left by a killed run
// (each run locks its own) is removed by the next replacement of the same target.
void replace_file(const std::filesystem::path& target, const std::function<void(int fd)>& write,
                  const ReplaceOptions& options = {});

// The same for a writer that opens the new file by name itself (libxlsxwriter does): `write`
// gets a name that leads to the temporary file, under /proc/self/fd for an unnamed one.
void replace_file_by_name(const std::filesystem::path& target,
                          const std::function<void(const std::filesystem::path& file)>& write,
                          const ReplaceOptions& options = {});

}  // namespace spotplan::files
