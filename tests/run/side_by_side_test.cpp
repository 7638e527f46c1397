#include "run/side_by_side.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "run/channel_jobs.h"
#include "run/channel_wire.h"

namespace spotplan {
namespace {

ChannelResult sample_result() {
  ChannelResult result;
  result.lines.lines = {{CapturedLine::To::console, "tv1            \tSuccess"},
                        {CapturedLine::To::log_file, "TV:tv1 ..."},
                        {CapturedLine::To::error_stream, "Error: \xc3\xa9 and a\ttab"}};
  result.lines.warnings = 2;
  result.status = lp::Status::integer_feasible;
  result.labels = {{"A", "", "B"}, {"", "", ""}};
  result.why_no_plan = {"the budget must rise to 1,200.00"};
  result.ended_run_with = -1;
  return result;
}

TEST(ChannelWire, EveryMessageComesBackWholeAndACutOneIsIncompleteNeverBroken) {
  ChannelProgress progress;
  progress.phase = ChannelProgress::Phase::solving;
  progress.seconds = 3.5;
  progress.best_objective = 12.0;
  for (const channel_wire::Message& message :
       {channel_wire::Message(progress), channel_wire::Message(sample_result())}) {
    const std::string bytes = channel_wire::encode(message);
    const channel_wire::Decoded whole = channel_wire::decode(bytes + "next");
    ASSERT_EQ(whole.result, channel_wire::Decoded::Result::whole);
    EXPECT_EQ(whole.used, bytes.size());
    EXPECT_TRUE(whole.message == message);
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
      EXPECT_EQ(channel_wire::decode(bytes.substr(0, cut)).result, channel_wire::Decoded::Result::incomplete) << cut;
    }
  }
  std::string unknown = channel_wire::encode(progress);
  unknown[0] = 'x';
  EXPECT_EQ(channel_wire::decode(unknown).result, channel_wire::Decoded::Result::broken);
}

TEST(ChannelJobs, TheCoresTheChannelsAndTheMemoryEachBoundHowManyAtOnce) {
  const std::int64_t gib = std::int64_t{1} << 30;
  struct Case {
    std::optional<int> asked;
    int channels;
    int cores;
    std::optional<std::int64_t> available;
    int at_once;
    const char* line;
  };
  const Case cases[] = {
      {std::nullopt, 12, 8, 11 * gib, 8, "Channels at once: 8 of 12 channels, 8 cores; memory for 11"},
      {std::nullopt, 3, 8, 11 * gib, 3, "Channels at once: 3 of 3 channels, 8 cores; memory for 11"},
      {std::nullopt, 12, 8, 5 * gib + 1, 5, "Channels at once: 5 of 12 channels, 8 cores; memory for 5"},
      {4, 12, 2, std::nullopt, 4, "Channels at once: 4 of 12 channels, --jobs 4, 2 cores"},
      {1, 1, 15, 11 * gib, 1, "Channels at once: 1 of 1 channel, --jobs 1, 15 cores; memory for 11"},
      // Memory for none still plans one at a time.
      {std::nullopt, 6, 8, gib / 2, 1, "Channels at once: 1 of 6 channels, 8 cores; memory for 0"},
  };
  for (const Case& c : cases) {
    const ChannelJobs jobs = choose_channel_jobs(c.asked, c.channels, c.cores, c.available, gib);
    EXPECT_EQ(jobs.at_once, c.at_once) << c.line;
    EXPECT_EQ(channel_jobs_line(jobs), c.line);
  }
  EXPECT_GT(channel_peak_bytes(400 * 31 * 8), channel_peak_bytes(20 * 7));
  EXPECT_GE(cores_to_run_on(), 1);
}

TEST(MostSecondsLeft, RunningChannelsWhatTheyHaveLeftWaitingOnesSpreadOverTheProcesses) {
  // Two processes, 36 s and 10 s left; three waiting channels of 36 s each go to the process
  // free first: 10 + 36 = 46, then 36 + 36 = 72, then 46 + 36 = 82.
  EXPECT_DOUBLE_EQ(most_seconds_left({0.0, 26.0}, 3, 2, 36.0), 82.0);
  EXPECT_DOUBLE_EQ(most_seconds_left({}, 0, 4, 36.0), 0.0);
  // A channel whose model is still built has its whole time ahead of it.
  EXPECT_DOUBLE_EQ(most_seconds_left({std::nullopt}, 0, 1, 36.0), 36.0);
  // Eight channels, four processes, none started: two rounds.
  EXPECT_DOUBLE_EQ(most_seconds_left({}, 8, 4, 36.0), 72.0);
  // A channel past its time has nothing left, not less.
  EXPECT_DOUBLE_EQ(most_seconds_left({50.0}, 0, 1, 36.0), 0.0);
}

TEST(SideBySide, ResultsInTheJobsOrderAndAProcessThatDiesIsThatChannelsEndWithWhy) {
  std::vector<ChannelJob> jobs;
  for (int n = 0; n < 5; ++n) {
    jobs.push_back({"tv" + std::to_string(n), [n] {
                      // Later channels end first, so that the order is the jobs' and not the ends'.
                      ::usleep(static_cast<useconds_t>((5 - n) * 20'000));
                      if (n == 2) ::raise(SIGKILL);
                      if (n == 3) throw std::runtime_error("no memory left");
                      ChannelResult result;
                      result.status = lp::Status::optimal;
                      result.labels = {{std::to_string(n)}};
                      return result;
                    }});
  }
  std::vector<std::size_t> order;
  std::vector<ChannelEnd> ends;
  plan_side_by_side(jobs, 3, 36.0, [&](std::size_t job, ChannelEnd end) {
    order.push_back(job);
    ends.push_back(std::move(end));
  });
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  ASSERT_EQ(ends.size(), 5u);
  ASSERT_TRUE(ends[0].result);
  EXPECT_EQ(ends[0].result->labels, (LabelMatrix{{"0"}}));
  EXPECT_EQ(ends[4].result->labels, (LabelMatrix{{"4"}}));
  EXPECT_FALSE(ends[2].result);
  EXPECT_EQ(ends[2].why_none, "its process was ended by signal 9 (Killed)");
  // An exception that nobody foresaw ends the run as it would in one process: its message
  // comes back as the channel's lines.
  ASSERT_TRUE(ends[3].result);
  EXPECT_EQ(ends[3].result->ended_run_with, 1);
  ASSERT_FALSE(ends[3].result->lines.lines.empty());
  EXPECT_EQ(ends[3].result->lines.lines.front().text, "Error: the run stopped unexpectedly: no memory left");
}

}  // namespace
}  // namespace spotplan
