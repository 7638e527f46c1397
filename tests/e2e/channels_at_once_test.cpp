// Channels planned side by side print, log and write exactly what they do one after another:
// the same standard output and error stream, the same log but for the line that says how many
// ran at once, and the same plan_out.xlsx.
#include <gtest/gtest.h>

#include <regex>

#include "e2e_campaign.h"
#include "generated_campaign.h"

namespace spotplan::testing {
namespace {

namespace fs = std::filesystem;

struct Outputs {
  int exit_status = -1;
  std::string out;
  std::string err;
  std::string log;
  std::string plan_out;
};

// A run with `--jobs N` in a copy of the campaign; the log with the folder's name, the log's
// own name and the line of how many channels ran at once left out.
Outputs run_with_jobs(const fs::path& campaign, int jobs, std::string& at_once) {
  TempDir dir;
  for (const char* file : {"config.json", "brief.xlsx", "buying_conditions.xlsx", "plan.xlsx"}) {
    fs::copy_file(campaign / file, dir / file);
  }
  const RunResult run = run_spotplan_in(dir.path(), {"--jobs", std::to_string(jobs)});
  Outputs outputs{run.exit_status, run.out, run.err, {}, without_entry_times(read_file(dir / "plan_out.xlsx"))};
  for (const std::string& line : run.log_lines()) {
    if (line.starts_with("Channels at once: ")) {
      at_once = line;
      continue;
    }
    std::string kept = std::regex_replace(line, std::regex(dir.path().string()), "FOLDER");
    outputs.log += std::regex_replace(kept, std::regex(R"(log_[0-9_]+\.txt)"), "log.txt") + '\n';
  }
  return outputs;
}

void expect_same_with_one_and_four_at_once(const fs::path& campaign, int channels) {
  std::string one_line;
  std::string four_line;
  const Outputs one = run_with_jobs(campaign, 1, one_line);
  const Outputs four = run_with_jobs(campaign, 4, four_line);
  ASSERT_EQ(one.exit_status, 0) << one.out << one.err;
  EXPECT_EQ(four.exit_status, 0);
  EXPECT_EQ(four.out, one.out);
  EXPECT_EQ(four.err, one.err);
  EXPECT_EQ(four.log, one.log);
  EXPECT_TRUE(four.plan_out == one.plan_out) << "plan_out.xlsx differs";
  const std::string count = std::to_string(channels);
  EXPECT_TRUE(one_line.starts_with("Channels at once: 1 of " + count + " channels, --jobs 1, ")) << one_line;
  EXPECT_TRUE(four_line.starts_with("Channels at once: " + std::to_string(std::min(4, channels)) + " of " + count +
                                    " channels, --jobs 4, "))
      << four_line;
}

TEST(ChannelsAtOnce, TheDemoGivesTheSameOutputLogAndPlanWithOneAndWithFour) {
  TempDir demo;
  copy_demo(demo.path());
  expect_same_with_one_and_four_at_once(demo.path(), 3);
}

TEST(ChannelsAtOnce, SixGeneratedChannelsGiveTheSameOutputLogAndPlanWithOneAndWithFour) {
  TempDir campaign;
  generated::write_campaign({.channels = 6, .shows = 24, .spots = 3, .days = 14, .seed = 5, .hidden_shows = 0},
                            campaign.path());
  expect_same_with_one_and_four_at_once(campaign.path(), 6);
}

}  // namespace
}  // namespace spotplan::testing
