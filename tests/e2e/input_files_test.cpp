// Inputs that are not what a campaign folder holds: a named pipe, a device or an endless or
// huge file in place of an input. The run must end at once with a message, not block on the
// open or read gigabytes into memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "e2e_campaign.h"
#include "spawned_run.h"

namespace spotplan::testing {
namespace {

struct InputCase {
  const char* name;
  std::function<void(const std::filesystem::path& dir)> replace;
  const char* error;  // the one line on the error stream
};

void make_fifo(const std::filesystem::path& path) {
  std::filesystem::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
}

class InputFileTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputFileTest, EndsTheRunAtOnceWithAMessage) {
  TempDir dir;
  write_campaign(standard_campaign(), dir.path());
  GetParam().replace(dir.path());
  SpawnedRun run(dir.path());
  const RunEnd end = run.wait();
  ASSERT_FALSE(end.timed_out) << "the run blocked";
  EXPECT_EQ(end.exit_status, 1);
  EXPECT_EQ(end.err, std::string(GetParam().error) + "\n");
  EXPECT_EQ(end.out, "");
  EXPECT_FALSE(std::filesystem::exists(dir / "plan_out.xlsx"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputFileTest,
    ::testing::Values(
        InputCase{"ConfigIsANamedPipe", [](const auto& dir) { make_fifo(dir / "config.json"); },
                  "Error: config.json: not a regular file"},
        InputCase{"BriefIsANamedPipe", [](const auto& dir) { make_fifo(dir / "brief.xlsx"); },
                  "Error: brief.xlsx: not a regular file"},
        InputCase{"BuyingConditionsIsANamedPipe", [](const auto& dir) { make_fifo(dir / "buying_conditions.xlsx"); },
                  "Error: buying_conditions.xlsx: not a regular file"},
        InputCase{"PlanIsANamedPipe", [](const auto& dir) { make_fifo(dir / "plan.xlsx"); },
                  "Error: plan.xlsx: not a regular file"},
        InputCase{"ConfigLinksToTheZeroDevice",
                  [](const auto& dir) {
                    std::filesystem::remove(dir / "config.json");
                    std::filesystem::create_symlink("/dev/zero", dir / "config.json");
                  },
                  "Error: config.json: not a regular file"},
        InputCase{"ConfigIsASparseFileOfThreeGibibytes",
                  [](const auto& dir) { std::filesystem::resize_file(dir / "config.json", 3ULL << 30); },
                  "Error: config.json: the file is too large (3221225472 bytes; a configuration file may have at "
                  "most 1048576 bytes)"},
        InputCase{"ConfigWithAQuarterOfAMillionMembers",
                  [](const auto& dir) {
                    std::ofstream config(dir / "config.json", std::ios::trunc);
                    config << "{\"tv_groups\": {";
                    for (int i = 0; i < 250000; ++i) config << (i == 0 ? "" : ", ") << "\"group" << i << "\": []";
                    config << "}}";
                  },
                  "Error: config.json: the file is too large (4638905 bytes; a configuration file may have at "
                  "most 1048576 bytes)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace spotplan::testing
