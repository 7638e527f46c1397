// A fuzz target's own temporary folder, made on first use and removed when the target exits.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace spotplan::fuzzing {

// Never destroyed, so that the exit handler that removes it can still use it. The prefix
// names the folder on first use; a target has one folder.
inline const std::filesystem::path& scratch_folder(const char* prefix) {
  static const auto* path = [prefix] {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    return new std::filesystem::path(pattern);
  }();
  static const bool removed_at_exit = atexit([] {
                                        std::error_code ignored;
                                        std::filesystem::remove_all(*path, ignored);
                                      }) == 0;
  (void)removed_at_exit;
  return *path;
}

}  // namespace spotplan::fuzzing
