// Fuzzes opening a workbook, reading every cell, writing texts of every kind into two sheets,
// saving, and reading the saved workbook back.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>

#include "fuzz_exercise.h"

namespace {

// Never destroyed, so that the exit handler that removes it can still use it.
const std::filesystem::path& folder() {
  static const auto* path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "workbook-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    return new std::filesystem::path(pattern);
  }();
  static const bool removed_at_exit = atexit([] {
                                        std::error_code ignored;
                                        std::filesystem::remove_all(folder(), ignored);
                                      }) == 0;
  (void)removed_at_exit;
  return *path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = folder() / "input.xlsx";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  spotplan::fuzzing::write_fuzz_input(bytes, input);
  const auto failure = spotplan::fuzzing::exercise_workbook(input, folder() / "saved.xlsx", bytes);
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    abort();
  }
  return 0;
}
