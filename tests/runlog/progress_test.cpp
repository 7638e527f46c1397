#include "runlog/progress.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace spotplan {
namespace {

ChannelProgress solving(double seconds, std::optional<double> best, std::optional<double> gap) {
  ChannelProgress progress;
  progress.phase = ChannelProgress::Phase::solving;
  progress.seconds = seconds;
  progress.best_objective = best;
  progress.gap = gap;
  return progress;
}

ChannelProgress in_phase(ChannelProgress::Phase phase) {
  ChannelProgress progress;
  progress.phase = phase;
  return progress;
}

ChannelProgress ended_with(double objective) {
  ChannelProgress progress = in_phase(ChannelProgress::Phase::ended);
  progress.best_objective = objective;
  return progress;
}

TEST(ProgressText, ChannelTimeBestAndAGapThatNeverReadsBelowItself) {
  struct Case {
    ChannelProgress progress;
    const char* text;
  };
  const Case cases[] = {
      {solving(12.7, 75535.344, 0.032), "tvalpha 12 s best 75,535.34 gap 3.20 %"},
      {solving(0.2, std::nullopt, std::nullopt), "tvalpha 0 s no plan yet"},
      {solving(1, 999.5, 0), "tvalpha 1 s best 999.50 gap 0.00 %"},
      {solving(1, 1234567.0, std::nullopt), "tvalpha 1 s best 1,234,567.00"},
      // Rounded up: a gap above the 5 % that ends a search never reads 5.00 %.
      {solving(3, 10.0, 0.05001), "tvalpha 3 s best 10.00 gap 5.01 %"},
      {solving(3, 10.0, 0.05), "tvalpha 3 s best 10.00 gap 5.00 %"},
      {in_phase(ChannelProgress::Phase::building), "tvalpha preparing"},
      {in_phase(ChannelProgress::Phase::preparing), "tvalpha preparing"},
      {in_phase(ChannelProgress::Phase::diagnosing), "tvalpha finding why there is no plan"},
      {in_phase(ChannelProgress::Phase::ended), "tvalpha has no plan"},
      {ended_with(75535.344), "tvalpha keeps 75,535.34"},
  };
  for (const Case& c : cases) EXPECT_EQ(channel_progress_text("tvalpha", c.progress), c.text);
}

TEST(ProgressText, TheWholeRunsCountsTimeAndWhatIsLeft) {
  EXPECT_EQ(run_progress_text(RunProgress{2, 6, 14.2, 69.1, {"a 3 s", "b preparing"}}),
            "2/6 done  14 s, at most 1 min 10 s left  |  a 3 s  |  b preparing");
  EXPECT_EQ(run_progress_text(RunProgress{0, 1, 0.0, 36.0, {}}), "0/1 done  0 s, at most 36 s left");
}

TEST(Progress, NothingIsDrawnWhenTheErrorStreamIsNoTerminal) {
  // The line is drawn only when the error stream was a terminal at program start.
  if (::isatty(STDERR_FILENO) == 1) GTEST_SKIP() << "the error stream is a terminal";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(progress_is_drawn());
  draw_progress("tv 1 s");
  show_preparing();
  show_solver_progress(1.0, 10.0, 0.1);
  clear_progress();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace spotplan
