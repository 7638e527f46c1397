#include "runlog/progress.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace spotplan {
namespace {

TEST(ProgressText, ChannelPlaceTimeBestAndGap) {
  EXPECT_EQ(progress_text("tvalpha", 3, 8, 12.7, 75535.344, 0.032), "tvalpha (3/8)  12 s  best 75,535.34  gap 3.2 %");
  EXPECT_EQ(progress_text("tv", 1, 1, 0.2, std::nullopt, std::nullopt), "tv (1/1)  0 s  no plan yet");
  EXPECT_EQ(progress_text("tv", 1, 2, 1, 999.5, 0), "tv (1/2)  1 s  best 999.50  gap 0.0 %");
  EXPECT_EQ(progress_text("tv", 1, 2, 1, 1234567.0, std::nullopt), "tv (1/2)  1 s  best 1,234,567.00");
  EXPECT_EQ(preparing_text("tvalpha", 3, 8), "tvalpha (3/8)  preparing");
  EXPECT_EQ(diagnosing_text("tvalpha", 3, 8), "tvalpha (3/8)  finding why there is no plan");
}

TEST(Progress, NothingIsDrawnWhenTheErrorStreamIsNoTerminal) {
  // The line is drawn only when the error stream was a terminal at program start.
  if (::isatty(STDERR_FILENO) == 1) GTEST_SKIP() << "the error stream is a terminal";
  ::testing::internal::CaptureStderr();
  set_progress_channel("tv", 1, 1);
  show_preparing();
  show_solver_progress(1.0, 10.0, 0.1);
  show_diagnosing();
  clear_progress();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace spotplan
