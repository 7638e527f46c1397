// The example folder through the binary. Planned without arguments it gives what it gave
// before the program had a command line: the same standard output, error stream and
// plan_out.xlsx, byte for byte, apart from the times of day that the zip entries of the
// rewritten parts carry; and its channels, planned side by side, print, log and write what
// they do one at a time. The files in fixtures/demo_run were recorded from that build; they
// change only with an intended change of the demo's plan (record them again with
// `spotplan > stdout.txt 2> stderr.txt` in a copy of examples/demo).
#include <gtest/gtest.h>

#include "e2e_campaign.h"

namespace spotplan::testing {
namespace {

namespace fs = std::filesystem;

const fs::path source_dir = SPOTPLAN_SOURCE_DIR;

TEST(DemoRun, WithoutArgumentsGivesTodaysOutputByteForByteAsOneChannelAtATimeDoes) {
  TempDir demo;
  copy_demo(demo.path());
  std::string at_once;
  const ComparableRun run = comparable_run(demo.path(), {}, at_once);
  EXPECT_EQ(run.exit_status, 0);
  const fs::path recorded = source_dir / "tests" / "e2e" / "fixtures" / "demo_run";
  EXPECT_EQ(run.out, read_file(recorded / "stdout.txt"));
  EXPECT_EQ(run.err, read_file(recorded / "stderr.txt"));
  const std::string expected = read_file(recorded / "plan_out.xlsx");
  ASSERT_FALSE(expected.empty());
  EXPECT_TRUE(run.plan_out == without_entry_times(expected)) << "plan_out.xlsx differs";
  EXPECT_NE(without_entry_times(read_file(demo / "plan.xlsx")), run.plan_out) << "labels written";
  EXPECT_TRUE(at_once.starts_with("Channels at once: ")) << at_once;

  std::string one_at_once;
  const ComparableRun one = comparable_run(demo.path(), {"--jobs", "1"}, one_at_once);
  EXPECT_EQ(one.out, run.out);
  EXPECT_EQ(one.err, run.err);
  EXPECT_EQ(one.log, run.log);
  EXPECT_TRUE(one.plan_out == run.plan_out) << "plan_out.xlsx differs";
  EXPECT_TRUE(one_at_once.starts_with("Channels at once: 1 of 3 channels, --jobs 1, ")) << one_at_once;
}

TEST(DemoRun, CheckFindsNothingAndWritesOnlyTheLog) {
  TempDir dir;
  copy_demo(dir.path());
  const RunResult run = run_spotplan_in(dir.path(), {"--check"});
  EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> report = {
      "novaone        \t30 shows on sheet \"Nova\"",
      "novatwo        \t26 shows on sheet \"Nova\"",
      "citylinktv     \t32 shows on sheet \"Citylink\"",
      "Check done: 3 channels ready to plan, nothing to correct.",
  };
  EXPECT_EQ(run.out_lines(), report);
  // The log holds what a run logs before its solving, and the report; nothing is solved.
  const auto log = run.log_lines();
  ASSERT_GE(log.size(), report.size());
  EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<std::ptrdiff_t>(report.size()), log.end()), report);
  EXPECT_NE(run.log.find("tvs_info:"), std::string::npos);
  EXPECT_EQ(run.log.find("Solving TV"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "plan_out.xlsx"));
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir.path())) files.push_back(entry.path().filename().string());
  EXPECT_EQ(files.size(), 4u + 2u + 1u) << "the inputs, stdout.txt and stderr.txt, and the log";
}

}  // namespace
}  // namespace spotplan::testing
