// Replacing a file so that it is either the old or the complete new one, also after a crash.
#pragma once

#include <filesystem>
#include <functional>

namespace spotplan::workbook {

// Writes target through a temporary file in its folder: `write` fills the temporary path,
// which is then flushed to disk, renamed over target, and the folder flushed. The new file
// keeps the target's permissions (a new one gets the default permissions). On failure the
// temporary file is removed, the target is left as it was, and WorkbookError gives the reason.
void save_atomically(const std::filesystem::path& target,
                     const std::function<void(const std::filesystem::path& temporary)>& write);

}  // namespace spotplan::workbook
