// Week caps, week coverage, forbidden days and the short campaigns, on built models.
#include <gtest/gtest.h>

#include "model_inspection.h"
#include "placement/channel_model.h"
#include "test_channel.h"

namespace spotplan {
namespace {

using namespace spotplan::testing;

class WeeksAndDays : public LoggedTest {};

std::vector<std::string> lines_starting(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& line : lines) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

int terms_of_row_with_rhs(const ChannelModel& cm, double rhs) {
  for (const auto& row : cm.model.constraints) {
    if (row.rhs == rhs && row.sense == lp::Sense::less_equal) return static_cast<int>(row.terms.size());
  }
  return -1;
}

TEST_F(WeeksAndDays, EachBriefWeekCapsItsOwnDays) {
  // Saturday 9 and Sunday 10 May are in ISO week 19, 11 and 12 May in week 20.
  TestChannel c = make_channel(ymd(2026, 5, 9), 4, 1, 1, 1000.0);
  c.brief.week_budgets_share.clear();
  c.brief.week_budgets_share[20] = 0.75;
  c.brief.week_budgets_share[19] = 0.25;
  c.brief.week_budgets_share[30] = 0.5;  // no campaign day: no row
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  const int week20 = first_row(cm, "100 x_0_2_0 + 100 x_0_3_0 <= 900");
  const int week19 = first_row(cm, "100 x_0_0_0 + 100 x_0_1_0 <= 300");
  ASSERT_GE(week20, 0);
  EXPECT_EQ(week19, week20 + 1);                                                           // the brief's order
  EXPECT_EQ(cm.model.constraints[static_cast<std::size_t>(week19 + 1)].terms.size(), 1u);  // next: the PT rows
  EXPECT_EQ(terms_of_row_with_rhs(cm, 1.2 * 0.5 * 1000.0), -1);
}

TEST_F(WeeksAndDays, ZeroShareWeekMarksItsDaysWithoutFixings) {
  TestChannel c = make_channel(ymd(2026, 5, 9), 4, 2, 1, 1000.0);
  c.brief.week_budgets_share.clear();
  c.brief.week_budgets_share[19] = 0.0;
  c.brief.week_budgets_share[20] = 1.0;
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  EXPECT_EQ(count_rows(cm, "100 x_0_0_0 + 100 x_0_1_0 + 100 x_1_0_0 + 100 x_1_1_0 <= 0"), 1);
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(marked_allowed(cm, 1, j, 0), j >= 2);
    EXPECT_EQ(count_rows(cm, fixing(1, j, 0, 0)), 0);
  }
  EXPECT_EQ(cm.forbidden_days, (std::set<int>{0, 1}));
  EXPECT_EQ(lines_starting(log_lines(), "Day "),
            (std::vector<std::string>{"Day 1 is forbidden for tv tva", "Day 2 is forbidden for tv tva"}));
  EXPECT_FALSE(find_variable(cm, "dc_abs_diff_0"));
  EXPECT_FALSE(find_variable(cm, "dc_abs_diff_1"));
  EXPECT_TRUE(find_variable(cm, "dc_abs_diff_2"));
}

TEST_F(WeeksAndDays, ForbiddenThirdDayDropsBothOfItsPairs) {
  TestChannel c = make_channel(ymd(2026, 5, 4), 5, 2, 1, 1000.0);
  for (ShowInfo& show : c.shows) show.allowed_dates[2] = false;
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  EXPECT_EQ(lines_starting(log_lines(), "Day "), (std::vector<std::string>{"Day 3 is forbidden for tv tva"}));
  EXPECT_TRUE(find_variable(cm, "dc_abs_diff_0"));
  EXPECT_FALSE(find_variable(cm, "dc_abs_diff_1"));
  EXPECT_FALSE(find_variable(cm, "dc_abs_diff_2"));
  EXPECT_TRUE(find_variable(cm, "dc_abs_diff_3"));
  EXPECT_EQ(cm.daily_consistency_abs_diff.size(), 2u);
  EXPECT_EQ(cm.daily_consistency.size(), 5u);  // every day keeps its count
  // No pair (1, 3) stands in for the dropped ones.
  EXPECT_EQ(count_rows(cm, "1 dc_1 + -1 dc_3 + -1 dc_abs_diff_1 <= 0"), 0);
}

TEST_F(WeeksAndDays, DayWithOneShowAllowedIsNotForbidden) {
  TestChannel c = make_channel(ymd(2026, 5, 4), 3, 2, 1, 1000.0);
  c.shows[0].allowed_dates[1] = false;
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  EXPECT_TRUE(cm.forbidden_days.empty());
  EXPECT_EQ(cm.daily_consistency_abs_diff.size(), 2u);
}

TEST_F(WeeksAndDays, EveryDayForbiddenLeavesAnEmptyDifferenceSum) {
  TestChannel c = make_channel(ymd(2026, 5, 4), 3, 1, 1, 1000.0);
  c.tv_info().pause_start = at_hour(c.day(0), 0);
  c.tv_info().pause_end = at_hour(c.day(2), 0);
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  EXPECT_TRUE(cm.daily_consistency_abs_diff.empty());
  EXPECT_TRUE(cm.daily_consistency_abs_diff_sum.terms.empty());
  EXPECT_EQ(lp::evaluate(cm.daily_consistency_abs_diff_sum, {}), 0.0);
  EXPECT_EQ(lines_starting(log_lines(), "Day ").size(), 3u);
}

TEST_F(WeeksAndDays, OneAndTwoDayCampaignsHaveNoThreeDayWindow) {
  for (int days : {1, 2, 3}) {
    TestChannel c = make_channel(ymd(2026, 5, 4), days, 2, 1, 100.0);
    c.brief.max_same_show_in_3_days = 7;
    const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
    int windows = 0;
    for (const auto& row : cm.model.constraints) windows += row.rhs == 7.0 ? 1 : 0;
    EXPECT_EQ(windows, days == 3 ? 2 : 0) << days << " days";
    EXPECT_EQ(static_cast<int>(cm.daily_consistency_abs_diff.size()), days - 1) << days << " days";
  }
}

TEST_F(WeeksAndDays, ThreeDayWindowsLieInsideTheCampaign) {
  TestChannel c = make_channel(ymd(2026, 5, 4), 5, 1, 2, 100.0);
  c.brief.max_same_show_in_3_days = 2;
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  EXPECT_EQ(count_rows(cm, "1 x_0_2_0 + 1 x_0_2_1 + 1 x_0_3_0 + 1 x_0_3_1 + 1 x_0_4_0 + 1 x_0_4_1 <= 2"), 1);
  int windows = 0;
  for (const auto& row : cm.model.constraints) windows += row.rhs == 2.0 && row.terms.size() == 6 ? 1 : 0;
  EXPECT_EQ(windows, 3);
}

TEST_F(WeeksAndDays, GrpTargetRowOnlyWithATarget) {
  TestChannel c = make_channel(ymd(2026, 5, 4), 2, 1, 1, 100.0);
  const ChannelModel without = build_channel_model(c.tv, c.brief, c.shows);
  c.tv_info().target_grp = Number(20.0);
  const ChannelModel with = build_channel_model(c.tv, c.brief, c.shows);
  EXPECT_EQ(with.model.constraints.size(), without.model.constraints.size() + 1);
  EXPECT_EQ(count_rows(with, "1 x_0_0_0 + 1 x_0_1_0 >= 19"), 1);
}

TEST_F(WeeksAndDays, AffinityComparesTrpsWithTargetTimesGrps) {
  TestChannel c = make_channel(ymd(2026, 5, 4), 1, 2, 1, 100.0);
  c.shows[0].cpp_target_coef = 0.5;
  c.shows[1].cpp_coef = 2.0;
  c.shows[1].cpp_target_coef = 3.0;
  c.tv_info().target_aff = 1.25;
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  EXPECT_EQ(count_rows(cm, "-0.75 x_0_0_0 + 0.5 x_1_0_0 >= 0"), 1);
}

TEST_F(WeeksAndDays, SpotCapsUseEachSpotsShare) {
  TestChannel c = make_channel(ymd(2026, 5, 4), 1, 1, 2, 1000.0);
  c.brief.spots_info[0].share = 0.25;
  c.brief.spots_info[1].share = 0.75;
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  EXPECT_EQ(count_rows(cm, "100 x_0_0_0 <= 255"), 1);
  EXPECT_EQ(count_rows(cm, "100 x_0_0_1 <= 765"), 1);
}

struct CoverageCase {
  const char* what;
  Date start;
  int days;
  std::vector<std::pair<std::int64_t, double>> weeks;
};

void PrintTo(const CoverageCase& c, std::ostream* os) { *os << c.what; }

class WeekMend : public LoggedTest, public ::testing::WithParamInterface<CoverageCase> {};

TEST_P(WeekMend, PlansCampaignsAroundTheTurnOfTheYear) {
  const CoverageCase& p = GetParam();
  TestChannel c = make_channel(p.start, p.days, 1, 1, 100.0);
  c.brief.week_budgets_share.clear();
  for (const auto& [week, share] : p.weeks) c.brief.week_budgets_share[week] = share;
  EXPECT_NO_THROW(build_channel_model(c.tv, c.brief, c.shows)) << p.what << "\n" << log_text();
  EXPECT_EQ(log_text().find("Error"), std::string::npos) << p.what;
}

INSTANTIATE_TEST_SUITE_P(
    Briefs, WeekMend,
    ::testing::Values(CoverageCase{"28 to 31 December 2026 listing 53", ymd(2026, 12, 28), 4, {{53, 1.0}}},
                      CoverageCase{"29 to 31 December 2025 listing 53", ymd(2025, 12, 29), 3, {{53, 1.0}}},
                      CoverageCase{"January 2027 listing 53, 1 to 5",
                                   ymd(2027, 1, 1),
                                   31,
                                   {{53, 0.1}, {1, 0.2}, {2, 0.2}, {3, 0.2}, {4, 0.2}, {5, 0.1}}}),
    [](const auto& info) { return case_name(info.param.what); });

TEST_F(WeeksAndDays, Week53CoversOnlyItsOwnDaysInJanuary2027) {
  TestChannel c = make_channel(ymd(2027, 1, 1), 31, 1, 1, 1000.0);
  c.brief.week_budgets_share.clear();
  c.brief.week_budgets_share[53] = 0.0;  // marks the days it covers
  for (int w = 1; w <= 5; ++w) c.brief.week_budgets_share[w] = 0.2;
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  EXPECT_EQ(cm.forbidden_days, (std::set<int>{0, 1, 2}));
}

TEST_F(WeeksAndDays, Week53OfAYearWithoutItCoversWeek1Again) {
  // 29 to 31 December 2025 lie in ISO week 1 of 2026: keys 1 and 53 both cap them.
  TestChannel c = make_channel(ymd(2025, 12, 29), 3, 1, 1, 1000.0);
  c.brief.week_budgets_share.clear();
  c.brief.week_budgets_share[1] = 0.5;
  c.brief.week_budgets_share[53] = 0.25;
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  EXPECT_EQ(count_rows(cm, "100 x_0_0_0 + 100 x_0_1_0 + 100 x_0_2_0 <= 600"), 1);
  EXPECT_EQ(count_rows(cm, "100 x_0_0_0 + 100 x_0_1_0 + 100 x_0_2_0 <= 300"), 1);
}

TEST_F(WeeksAndDays, DayOutsideTheBriefsWeeksEndsTheRunNamingTheFirstSuchDay) {
  TestChannel c = make_channel(ymd(2026, 12, 24), 8, 1, 1, 100.0);  // weeks 52 and 53
  c.brief.week_budgets_share.clear();
  c.brief.week_budgets_share[52] = 1.0;
  c.brief.week_budgets_share[1] = 1.0;  // 53 is not listed: nothing covers 28 December on
  EXPECT_THROW(build_channel_model(c.tv, c.brief, c.shows), RunAborted);
  const std::vector<std::string> lines = log_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Error: Day 2026-12-28 does not belong to either of ISO weeks mentioned in brief.");
  EXPECT_EQ(lines_starting(lines, "Error").size(), 1u);
}

TEST_F(WeeksAndDays, EndBeforeStartBuildsNoModel) {
  TestChannel c = make_channel(ymd(2026, 5, 4), 3, 1, 1, 100.0);
  c.brief.end_date = ymd(2026, 5, 1);
  EXPECT_THROW(build_channel_model(c.tv, c.brief, c.shows), RunAborted);
  const std::vector<std::string> lines = log_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Solving TV tva.");
  EXPECT_EQ(lines[1],
            "Error: The brief's end date 2026-05-01 is before its start date 2026-05-04, so tv tva cannot be planned.");
}

TEST_F(WeeksAndDays, LogLinesComeInTheOrderOfTheBuild) {
  TestChannel c = make_channel(ymd(2026, 5, 4), 3, 1, 1, 100.0);
  c.shows[0].preselected_spots[2] = 0;
  c.shows[0].allowed_dates[1] = false;
  build_channel_model(c.tv, c.brief, c.shows);
  const std::vector<std::string> expected = {"Solving TV tva.",
                                             "Adding preselected spot for day 2026-05-06 and show Show 0 in tv tva",
                                             "Day 2 is forbidden for tv tva"};
  EXPECT_EQ(log_lines(), expected);
}

}  // namespace
}  // namespace spotplan
