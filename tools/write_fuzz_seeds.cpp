// Writes the workbooks of the real-file cases (tests/support/real_file_cases) into a fuzz
// corpus folder (run: write_fuzz_seeds tests/fuzz/corpus). A case that lies in the XML of
// its parts is written split into them, as the fuzz target reads such an input, so that
// mutations reach the XML; the others as the bytes of their file.
#include <cstdio>
#include <optional>

#include "fuzz_exercise.h"
#include "support/real_file_cases.h"
#include "support/temp_dir.h"

namespace {

using spotplan::testing::RawPackage;

// The parts in the fuzz target's order, or nothing when the package has a part that the
// split form cannot name.
std::optional<std::string> split_form(const RawPackage& package) {
  const auto& parts = package.parts();
  std::vector<std::string> contents;
  std::size_t used = 0;
  for (const char* name : spotplan::fuzzing::fuzz_part_names) {
    const auto part = std::find_if(parts.begin(), parts.end(), [&](const auto& p) { return p.first == name; });
    contents.push_back(part == parts.end() ? std::string() : part->second);
    if (part != parts.end()) used = contents.size();
  }
  if (used == 0) return std::nullopt;
  for (const auto& [name, content] : parts) {
    if (std::find(std::begin(spotplan::fuzzing::fuzz_part_names), std::end(spotplan::fuzzing::fuzz_part_names),
                  std::string_view(name)) == std::end(spotplan::fuzzing::fuzz_part_names)) {
      return std::nullopt;
    }
  }
  std::string joined;
  for (std::size_t i = 0; i < used; ++i) {
    if (i > 0) joined += spotplan::fuzzing::fuzz_part_separator;
    joined += contents[i];
  }
  return joined;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_fuzz_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  for (const auto& c : spotplan::testing::real_file_cases()) {
    const auto split = c.package ? split_form(*c.package) : std::nullopt;
    spotplan::testing::write_file(folder / c.name, split ? *split : c.bytes);
  }
  return 0;
}
