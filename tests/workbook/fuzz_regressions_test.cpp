// Inputs with which the fuzz target once failed (tests/workbook/fuzz_regressions) and the
// seeds of its corpus (tests/fuzz/corpus), run as the fuzz target runs them.
#include "fuzz_exercise.h"
#include "workbook_fixtures.h"

namespace spotplan::testing {
namespace {

TEST(FuzzRegressions, EveryFoundInputAndSeedOpensReadsAndSaves) {
  for (const char* folder : {"tests/workbook/fuzz_regressions", "tests/fuzz/corpus"}) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SPOTPLAN_SOURCE_DIR) / folder)) {
      TempDir temp;
      const auto input = read_file(entry.path());
      fuzzing::write_fuzz_input(input, temp / "input.xlsx");
      EXPECT_EQ(fuzzing::exercise_workbook(temp / "input.xlsx", temp / "saved.xlsx", input), "")
          << entry.path().filename();
      ++count;
    }
    EXPECT_GT(count, 0) << folder;
  }
}

}  // namespace
}  // namespace spotplan::testing
