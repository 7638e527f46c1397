#include "files/atomic_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "files/signals.h"
#include "files/unique_fd.h"

namespace spotplan::files {
namespace {

constexpr std::size_t suffix_length = 6;
// The letters and digits of a temporary file's suffix, the ones mkstemp uses.
constexpr std::string_view suffix_characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Names tried for an unnamed file before giving up; one clash in a folder is already rare.
constexpr int name_attempts = 100;

std::string joined(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (const std::string_view piece : pieces) text.append(piece);
  return text;
}

[[noreturn]] void fail(const std::string& what, int error_number) {
  throw FileError(joined({what, ": ", std::strerror(error_number)}));
}

// "." + target's name + ".": how every temporary file name of target begins.
std::string temporary_prefix(const std::filesystem::path& target) {
  return joined({".", target.filename().string(), "."});
}

bool is_temporary_name(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + suffix_length || !name.starts_with(prefix)) return false;
  return name.substr(prefix.size()).find_first_not_of(suffix_characters) == std::string_view::npos;
}

std::string random_suffix() {
  unsigned char bytes[suffix_length];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // Without the kernel's generator the clock and the process id still differ between tries.
    auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                (static_cast<unsigned long long>(::getpid()) << 32);
    for (unsigned char& byte : bytes) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      byte = static_cast<unsigned char>(seed >> 56);
    }
  }
  std::string suffix;
  for (const unsigned char byte : bytes) suffix.push_back(suffix_characters[byte % suffix_characters.size()]);
  return suffix;
}

// Temporary files of target left by runs that were killed: of its name pattern and not
// locked, since a live run holds a lock on its own from before the file has a name.
void remove_stale_temporaries(const std::filesystem::path& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (!is_temporary_name(entry->d_name, prefix)) continue;
    const UniqueFd fd(::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

mode_t mode_for(const std::filesystem::path& target, const ReplaceOptions& options) {
  if (options.mode) return *options.mode;
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

struct Temporary {
  UniqueFd fd;
  std::string name;  // empty while the file has no name
};

// An unnamed file needs O_TMPFILE of the file system and /proc to be linked in later.
UniqueFd open_unnamed(const std::filesystem::path& folder) {
  if (::access("/proc/self/fd", X_OK) != 0) return {};
  UniqueFd fd(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (!fd.valid() && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    fail(joined({"cannot create a temporary file in ", folder.string()}), errno);
  }
  return fd;
}

Temporary create_named(const std::filesystem::path& folder, const std::string& prefix) {
  std::string pattern = joined({(folder / prefix).string(), "XXXXXX"});
  Temporary temporary;
  temporary.fd = UniqueFd(::mkostemp(pattern.data(), O_CLOEXEC));
  if (!temporary.fd.valid()) fail(joined({"cannot create a temporary file in ", folder.string()}), errno);
  remove_if_signalled(pattern.c_str());
  temporary.name = std::move(pattern);
  return temporary;
}

// Gives the unnamed file a free temporary name in folder.
void link_in(Temporary& temporary, const std::filesystem::path& folder, const std::string& prefix) {
  const std::string proc_path = joined({"/proc/self/fd/", std::to_string(temporary.fd.get())});
  for (int attempt = 1;; ++attempt) {
    std::string name = joined({(folder / prefix).string(), random_suffix()});
    remove_if_signalled(name.c_str());
    if (::linkat(AT_FDCWD, proc_path.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporary.name = std::move(name);
      return;
    }
    const int error = errno;
    forget_remove_if_signalled();
    if (error != EEXIST || attempt == name_attempts) {
      fail(joined({"cannot give the new file a name in ", folder.string()}), error);
    }
  }
}

void flush_folder(const std::filesystem::path& folder) {
  const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid() || ::fsync(fd.get()) != 0) {
    fail(joined({"cannot flush the folder ", folder.string(), " to disk"}), errno);
  }
}

// `write` gets the open temporary file and a name that leads to it.
void replace(const std::filesystem::path& target, const std::function<void(int fd, const std::string& name)>& write,
             const ReplaceOptions& options) {
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const std::string prefix = temporary_prefix(target);
  restore_signal_handlers();
  remove_stale_temporaries(folder, prefix);
  const mode_t mode = mode_for(target, options);

  Temporary temporary;
  if (!options.named_temporary) temporary.fd = open_unnamed(folder);
  if (!temporary.fd.valid()) temporary = create_named(folder, prefix);
  try {
    // Locked before it has a name, so that no other run takes it for a stale one.
    ::flock(temporary.fd.get(), LOCK_EX);
    if (::fchmod(temporary.fd.get(), mode) != 0) {
      fail(joined({"cannot set the permissions of the new ", target.string()}), errno);
    }
    write(temporary.fd.get(),
          temporary.name.empty() ? joined({"/proc/self/fd/", std::to_string(temporary.fd.get())}) : temporary.name);
    if (::fsync(temporary.fd.get()) != 0) fail(joined({"cannot write ", target.string()}), errno);
    if (temporary.name.empty()) link_in(temporary, folder, prefix);
    if (::rename(temporary.name.c_str(), target.c_str()) != 0) {
      fail(joined({"cannot rename ", temporary.name, " over ", target.string()}), errno);
    }
  } catch (...) {
    if (!temporary.name.empty()) ::unlink(temporary.name.c_str());
    forget_remove_if_signalled();
    throw;
  }
  forget_remove_if_signalled();
  flush_folder(folder);
}

}  // namespace

void replace_file(const std::filesystem::path& target, const std::function<void(int fd)>& write,
                  const ReplaceOptions& options) {
  replace(
      target, [&](int fd, const std::string&) { write(fd); }, options);
}

void replace_file_by_name(const std::filesystem::path& target,
                          const std::function<void(const std::filesystem::path& file)>& write,
                          const ReplaceOptions& options) {
  replace(
      target, [&](int, const std::string& name) { write(name); }, options);
}

}  // namespace spotplan::files
