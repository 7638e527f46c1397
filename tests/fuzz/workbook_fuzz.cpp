// Fuzzes opening a workbook, reading every cell, writing texts of every kind into two sheets,
// saving, and reading the saved workbook back.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>

#include "fuzz_exercise.h"
#include "scratch_folder.h"

namespace {

const std::filesystem::path& folder() { return spotplan::fuzzing::scratch_folder("workbook-fuzz"); }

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
