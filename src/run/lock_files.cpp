#include "run/lock_files.h"

#include <filesystem>

namespace spotplan {

std::vector<std::string> lock_files_beside(const std::string& file) {
  std::vector<std::string> found;
  for (const std::string& lock : {".~lock." + file + "#", "~$" + file}) {
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(lock, ignored))) found.push_back(lock);
  }
  return found;
}

}  // namespace spotplan
