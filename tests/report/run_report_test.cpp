// The end of a run: which channels get figures, the report beside plan_out.xlsx, the
// table in the log file, and the removal of an earlier run's report.
#include "report/run_report.h"

#include <gtest/gtest.h>

#include "report_fixture.h"
#include "support/log_capture.h"

namespace spotplan {
namespace {

using namespace spotplan::testing;

TEST(RunFigures, OnlyASuccessWhoseLabelsWereWrittenHasFigures) {
  const ReportChannel c = report_channel();
  InsertionMap<std::string, std::vector<ShowInfo>> shows;
  for (const char* tv : {"tva", "tvb", "tvc"}) shows[tv] = c.shows;
  BriefInfo brief = c.brief;
  const TVInfo tv_info = brief.tvs_info.at("tva");
  brief.tvs_info["tvb"] = tv_info;
  brief.tvs_info["tvc"] = tv_info;
  const std::vector<PlanFigures> figures =
      run_figures(brief, shows,
                  {{"tva", lp::Status::optimal, c.labels, {}, {}},
                   {"tvb", lp::Status::integer_feasible, std::nullopt, {}, {}},
                   {"tvc", lp::Status::infeasible, c.labels, {}, {"the GRP target asks for 19.0 GRP"}}});
  ASSERT_EQ(figures.size(), 3u);
  EXPECT_TRUE(figures[0].has_plan);
  EXPECT_EQ(figures[0].airings, 6);
  EXPECT_FALSE(figures[1].has_plan);  // solved, but nothing of it was written
  EXPECT_FALSE(figures[2].has_plan);
  EXPECT_EQ(figures[2].status_name, "Infeasible");
  EXPECT_EQ(figures[2].why_no_plan, std::vector<std::string>{"the GRP target asks for 19.0 GRP"});
}

class FinishRunReport : public ::testing::Test {
 protected:
  RunFiles files(const std::filesystem::path& report) const {
    return {log_.dir() / "plan_out.xlsx", report, log_file_name()};
  }
  LogCapture log_;
  ReportChannel channel_ = report_channel();
  std::vector<PlanFigures> figures_ = {plan_figures("tva", "Optimal", channel_.brief, channel_.shows, channel_.labels)};
};

TEST_F(FinishRunReport, WritesTheReportAndEndsTheLogWithTheTableAndTheFiles) {
  const std::filesystem::path report = log_.dir() / "plan_report.xlsx";
  finish_run_report(channel_.brief, figures_, files(report));
  EXPECT_TRUE(std::filesystem::exists(report));
  // Nothing but the report is left in the folder: no temporary file.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(log_.dir().path())) ++entries;
  EXPECT_EQ(entries, 2u);  // the report and the log
  EXPECT_EQ(log_.lines(),
            (std::vector<std::string>{
                "",
                "Channel  Status   Airings   GRPs  GRP target  Affinity  Buying cost  Selling value  Rules             "
                "             PT off   Week lag  Daily diff  Marks",
                "Télé Ä   Optimal        6  11.00       10.00      1.02        30.00         125.00  missed: spot cap, "
                "week cap  +14.5 pts  -16.0 pts           1  PT +14.5 pts, week 24 -16.0 pts",
                "",
                "Plan:    " + (log_.dir() / "plan_out.xlsx").string(),
                "Report:  " + report.string(),
                "Log:     " + log_file_name(),
            }));
}

TEST_F(FinishRunReport, AReportThatCannotBeWrittenIsAWarningAndIsNotListed) {
  const std::filesystem::path report = log_.dir() / "missing" / "plan_report.xlsx";
  finish_run_report(channel_.brief, figures_, files(report));
  EXPECT_FALSE(std::filesystem::exists(report));
  const auto lines = log_.lines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Warning: cannot write " + report.string() + ": cannot create a temporary file in " +
                          report.parent_path().string() + ": No such file or directory");
  EXPECT_EQ(lines[5], "Plan:  " + (log_.dir() / "plan_out.xlsx").string());
  EXPECT_EQ(lines[6], "Log:   " + log_file_name());
}

TEST(RemoveStaleReport, RemovesAnEarlierReportAndStopsWhenItCannot) {
  LogCapture log;
  const std::filesystem::path report = log.dir() / "plan_report.xlsx";
  write_file(report, "an earlier run's report");
  remove_stale_report(report);
  EXPECT_FALSE(std::filesystem::exists(report));
  remove_stale_report(report);  // none there: nothing to do

  std::filesystem::create_directory(report);
  write_file(report / "keep.txt", "");
  EXPECT_EQ(error_message(log, [&] { remove_stale_report(report); }),
            "cannot remove the report " + report.string() + " of an earlier run: Directory not empty");
  EXPECT_TRUE(std::filesystem::exists(report / "keep.txt"));
}

}  // namespace
}  // namespace spotplan
