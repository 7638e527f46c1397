#pragma once

#include <filesystem>
#include <string>

namespace spotplan {

// Copies source over target byte for byte through a temporary file in the target's folder,
// flushed to disk and renamed, so that target is always either the old or the whole new
// file. Returns the empty text, or the reason it failed.
std::string copy_file_atomically(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace spotplan
