#pragma once

#include <filesystem>
#include <string>

namespace spotplan {

// Copies source, which must be a regular file, over target byte for byte and atomically
// (files/atomic_replace.h): target is always either the old or the whole new file, and the
// copy takes the source's permissions. Returns the empty text, or the reason it failed.
std::string copy_file_atomically(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace spotplan
