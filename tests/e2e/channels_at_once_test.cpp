// Channels planned side by side print, log and write exactly what they do one after another:
// the same standard output and error stream, the same log but for the line that says how many
// ran at once, and the same plan_out.xlsx. (The demo's test is DemoRun's.)
#include <gtest/gtest.h>

#include "e2e_campaign.h"
#include "generated_campaign.h"

namespace spotplan::testing {
namespace {

namespace fs = std::filesystem;

void expect_same_with_one_and_four_at_once(const fs::path& campaign, int channels) {
  std::string one_line;
  std::string four_line;
  const ComparableRun one = comparable_run(campaign, {"--jobs", "1"}, one_line);
  const ComparableRun four = comparable_run(campaign, {"--jobs", "4"}, four_line);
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

TEST(ChannelsAtOnce, SixGeneratedChannelsGiveTheSameOutputLogAndPlanWithOneAndWithFour) {
  TempDir campaign;
  generated::write_campaign({.channels = 6, .shows = 24, .spots = 3, .days = 14, .seed = 5, .hidden_shows = 0},
                            campaign.path());
  expect_same_with_one_and_four_at_once(campaign.path(), 6);
}

}  // namespace
}  // namespace spotplan::testing
