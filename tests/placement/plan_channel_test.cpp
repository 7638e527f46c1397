// Whole channels solved by CBC: each rule on a case where it decides the plan.
#include "placement/plan_channel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/status_printing.h"
#include "test_channel.h"

namespace spotplan {
namespace {

using namespace spotplan::testing;

const Date monday = ymd(2026, 5, 4);
using Row = std::vector<std::string>;

class PlanChannel : public LoggedTest {
 protected:
  // Solves with the console captured; keeps what reached it.
  ChannelPlan plan_captured(const TestChannel& c) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    ChannelPlan result = plan_channel(c.tv, c.brief, c.shows, pinned);
    console_ = ::testing::internal::GetCapturedStdout();
    errors_ = ::testing::internal::GetCapturedStderr();
    return result;
  }
  std::string summary() const { return log_lines().back(); }

  std::string console_;
  std::string errors_;
};

TEST_F(PlanChannel, PlainChannelIsOptimalAndOnlyTheStatusLineReachesTheConsole) {
  TestChannel c = make_channel(monday, 7, 2, 1, 1000.0);
  const ChannelPlan result = plan_captured(c);
  EXPECT_EQ(result.status, lp::Status::optimal);
  EXPECT_TRUE(lp::is_success(result.status));
  EXPECT_EQ(console_, "tva            \tSuccess\n");
  EXPECT_EQ(errors_, "");
  ASSERT_EQ(result.label_mat.size(), 2u);
  EXPECT_EQ(result.label_mat[0].size(), 7u);
  EXPECT_EQ(count_labels(result.label_mat, "A"), 10);  // the budget window's lower side binds
  const std::vector<std::string> lines = log_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Solving TV tva.");
  // 10 airings bought at 40, sold at 100; 5 GRPs per show; counts 2,1,2,1,2,1,1 or alike.
  EXPECT_EQ(lines[1].rfind("TV:tva              Status: Optimal  Obj: ", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("  Buy budget:   400.00  Sell budget:  1000.00  Margin:  600.00  PT grps diff:  0.00"),
            std::string::npos)
      << lines[1];
  EXPECT_NE(lines[1].find("  Max grps per show:  5.00"), std::string::npos) << lines[1];
}

// Channels whose rules leave exactly one plan.
struct DecidedCase {
  const char* rule;
  std::function<TestChannel()> channel;
  LabelMatrix expected;
};

void PrintTo(const DecidedCase& c, std::ostream* os) { *os << c.rule; }

class DecidingRule : public PlanChannel, public ::testing::WithParamInterface<DecidedCase> {};

TEST_P(DecidingRule, LeavesItsOnlyPlan) {
  const DecidedCase& p = GetParam();
  const ChannelPlan result = plan_captured(p.channel());
  EXPECT_TRUE(lp::is_success(result.status)) << p.rule << ": " << lp::status_name(result.status);
  EXPECT_EQ(result.label_mat, p.expected) << p.rule;
}

TestChannel forbidden_date() {
  TestChannel c = make_channel(monday, 3, 1, 1, 200.0);
  c.shows[0].allowed_dates[1] = false;
  return c;
}

TestChannel forbidden_weekday() {
  TestChannel c = make_channel(monday, 3, 1, 1, 200.0);
  c.shows[0].allowed_days = {1, 3, 5};
  return c;
}

TestChannel flight_date() {
  // Spot caps allow two A and one B; B flies on the last day only.
  TestChannel c = make_channel(monday, 3, 1, 2, 300.0);
  c.brief.spots_info[0].share = 2.0 / 3.0;
  c.brief.spots_info[1].share = 1.0 / 3.0;
  c.brief.spots_info[1].spot_start_date = c.day(2);
  return c;
}

TestChannel pause() {
  TestChannel c = make_channel(monday, 4, 1, 1, 200.0);
  c.tv_info().pause_start = at_hour(c.day(1), 18);
  c.tv_info().pause_end = at_hour(c.day(2), 6);
  return c;
}

TestChannel preselection() {
  TestChannel c = make_channel(monday, 3, 1, 2, 100.0);
  c.shows[0].preselected_spots[1] = 1;
  return c;
}

TestChannel three_day_cap() {
  TestChannel c = make_channel(monday, 5, 1, 1, 400.0);
  c.brief.max_same_show_in_3_days = 2;
  return c;
}

TestChannel one_day() { return make_channel(monday, 1, 1, 1, 100.0); }
TestChannel two_days() { return make_channel(monday, 2, 1, 1, 200.0); }

TestChannel week_53_of_2026() {
  TestChannel c = make_channel(ymd(2026, 12, 28), 4, 1, 1, 400.0);
  c.brief.week_budgets_share.clear();
  c.brief.week_budgets_share[53] = 1.0;
  return c;
}

INSTANTIATE_TEST_SUITE_P(Rules, DecidingRule,
                         ::testing::Values(DecidedCase{"forbidden date", forbidden_date, {{"A", "", "A"}}},
                                           DecidedCase{"forbidden weekday", forbidden_weekday, {{"A", "", "A"}}},
                                           DecidedCase{"flight date", flight_date, {{"A", "A", "B"}}},
                                           DecidedCase{"pause", pause, {{"A", "", "", "A"}}},
                                           DecidedCase{"preselection", preselection, {{"", "B", ""}}},
                                           DecidedCase{"three-day cap", three_day_cap, {{"A", "A", "", "A", "A"}}},
                                           DecidedCase{"one-day campaign", one_day, {{"A"}}},
                                           DecidedCase{"two-day campaign", two_days, {{"A", "A"}}},
                                           DecidedCase{"week 53 of 2026", week_53_of_2026, {{"A", "A", "A", "A"}}}),
                         [](const auto& info) { return case_name(info.param.rule); });

TEST_F(PlanChannel, SpotCapsSplitTheAirings) {
  TestChannel c = make_channel(monday, 7, 2, 2, 1000.0);
  c.brief.spots_info[0].share = 0.2;
  c.brief.spots_info[1].share = 0.8;
  const ChannelPlan result = plan_captured(c);
  ASSERT_TRUE(lp::is_success(result.status));
  EXPECT_EQ(count_labels(result.label_mat, "A"), 2);
  EXPECT_EQ(count_labels(result.label_mat, "B"), 8);
}

int placed_on_days(const LabelMatrix& labels, int first, int last) {
  int n = 0;
  for (const Row& row : labels) {
    for (int j = first; j <= last; ++j) n += row[static_cast<std::size_t>(j)].empty() ? 0 : 1;
  }
  return n;
}

TEST_F(PlanChannel, WeekCapsSplitTheAirings) {
  // Saturday and Sunday in ISO week 19, Monday and Tuesday in week 20.
  TestChannel c = make_channel(ymd(2026, 5, 9), 4, 3, 1, 600.0);
  c.brief.week_budgets_share.clear();
  c.brief.week_budgets_share[19] = 0.25;  // at most 180: one airing
  c.brief.week_budgets_share[20] = 0.75;  // at most 540: five airings
  const ChannelPlan result = plan_captured(c);
  ASSERT_TRUE(lp::is_success(result.status)) << lp::status_name(result.status);
  EXPECT_EQ(placed_on_days(result.label_mat, 0, 1), 1);
  EXPECT_EQ(placed_on_days(result.label_mat, 2, 3), 5);
}

TEST_F(PlanChannel, ZeroShareWeekCarriesNothing) {
  TestChannel c = make_channel(ymd(2026, 5, 9), 4, 2, 1, 400.0);
  c.brief.week_budgets_share.clear();
  c.brief.week_budgets_share[19] = 0.0;
  c.brief.week_budgets_share[20] = 1.0;
  const ChannelPlan result = plan_captured(c);
  ASSERT_TRUE(lp::is_success(result.status)) << lp::status_name(result.status);
  EXPECT_EQ(result.label_mat, (LabelMatrix{{"", "", "A", "A"}, {"", "", "A", "A"}}));
}

struct GrpTargetCase {
  double target_grp;
  lp::Status status;
  int airings;
};

void PrintTo(const GrpTargetCase& c, std::ostream* os) { *os << "target " << c.target_grp; }

class BudgetWindowAgainstGrpTarget : public PlanChannel, public ::testing::WithParamInterface<GrpTargetCase> {};

TEST_P(BudgetWindowAgainstGrpTarget, CapsTheAirings) {
  const GrpTargetCase& p = GetParam();
  TestChannel c = make_channel(monday, 7, 2, 1, 1000.0);
  c.tv_info().target_grp = Number(p.target_grp);
  const ChannelPlan result = plan_captured(c);
  EXPECT_EQ(result.status, p.status) << p.target_grp;
  EXPECT_EQ(count_labels(result.label_mat, "A"), p.airings) << p.target_grp;
}

// 0.95 × 10.5 needs 10 airings, inside the window; 0.95 × 11 needs 11, 1100 euros > 1020.
INSTANTIATE_TEST_SUITE_P(Targets, BudgetWindowAgainstGrpTarget,
                         ::testing::Values(GrpTargetCase{10.5, lp::Status::optimal, 10},
                                           GrpTargetCase{11.0, lp::Status::infeasible, 0}),
                         [](const auto& info) { return case_name("target " + std::to_string(info.param.target_grp)); });

double grps_of(const LabelMatrix& labels, const std::vector<ShowInfo>& shows) {
  double grps = 0.0;
  for (std::size_t i = 0; i < labels.size(); ++i) grps += shows[i].cpp_coef * count_placed(labels[i]);
  return grps;
}

TEST_F(PlanChannel, GrpTargetMovesAiringsToTheRicherShow) {
  // Show 1 brings 2 GRPs per airing at the same prices; the per-show maximum alone
  // prefers three airings in show 0 and one in show 1 (5 GRPs).
  TestChannel c = make_channel(monday, 4, 2, 1, 400.0);
  c.shows[1].k2_coef = 0.5;
  c.shows[1].cpp_coef = 2.0;
  c.shows[1].cpp_target_coef = 2.0;
  const ChannelPlan without = plan_captured(c);
  ASSERT_TRUE(lp::is_success(without.status));
  EXPECT_LT(grps_of(without.label_mat, c.shows), 0.95 * 6.5);

  c.tv_info().target_grp = Number(6.5);
  const ChannelPlan with = plan_captured(c);
  ASSERT_TRUE(lp::is_success(with.status));
  EXPECT_GE(grps_of(with.label_mat, c.shows), 0.95 * 6.5);
}

TEST_F(PlanChannel, AffinityTargetFavoursTheShowWithMoreTrps) {
  // TRP/GRP 0.5 in show 0 and 2 in show 1: an affinity of 1.5 needs n1 >= 2 n0.
  TestChannel c = make_channel(monday, 3, 2, 1, 300.0);
  c.shows[0].cpp_target_coef = 0.5;
  c.shows[1].cpp_target_coef = 2.0;
  c.tv_info().target_aff = 1.5;
  const ChannelPlan result = plan_captured(c);
  ASSERT_TRUE(lp::is_success(result.status)) << lp::status_name(result.status);
  const int n0 = count_placed(result.label_mat[0]);
  const int n1 = count_placed(result.label_mat[1]);
  EXPECT_EQ(n0 + n1, 3);
  EXPECT_GE(n1, 2 * n0);
}

TEST_F(PlanChannel, UnreachableAffinityIsInfeasible) {
  TestChannel c = make_channel(monday, 3, 2, 1, 300.0);
  for (ShowInfo& show : c.shows) show.cpp_target_coef = 0.5;
  c.tv_info().target_aff = 1.0;
  EXPECT_EQ(plan_captured(c).status, lp::Status::infeasible);
}

TEST_F(PlanChannel, PreselectionInAForbiddenPlacementIsInfeasible) {
  TestChannel c = make_channel(monday, 3, 1, 1, 100.0);
  c.shows[0].preselected_spots[1] = 0;
  c.shows[0].allowed_dates[1] = false;
  EXPECT_EQ(plan_captured(c).status, lp::Status::infeasible);
}

TEST_F(PlanChannel, WeekSharesTooSmallForTheBudgetWindowAreInfeasible) {
  TestChannel c = make_channel(ymd(2026, 5, 9), 4, 3, 1, 600.0);
  c.brief.week_budgets_share.clear();
  c.brief.week_budgets_share[19] = 0.4;  // 1.2 × 0.8 of the budget < 0.98
  c.brief.week_budgets_share[20] = 0.4;
  EXPECT_EQ(plan_captured(c).status, lp::Status::infeasible);
  c.brief.week_budgets_share[19] = 0.42;  // three airings in each week
  c.brief.week_budgets_share[20] = 0.42;
  EXPECT_TRUE(lp::is_success(plan_captured(c).status));
}

TEST_F(PlanChannel, InfeasibleChannelFailsWithEmptyLabelsAndTheEmptyPlansFigures) {
  TestChannel c = make_channel(monday, 3, 2, 1, 200.0);
  c.brief.spots_info[0].share = 0.5;  // spot cap 102 < 196
  const ChannelPlan result = plan_captured(c);
  EXPECT_EQ(result.status, lp::Status::infeasible);
  EXPECT_FALSE(lp::is_success(result.status));
  EXPECT_EQ(result.label_mat, (LabelMatrix{{"", "", ""}, {"", "", ""}}));
  // The status line, then why: the diagnosis's warning.
  EXPECT_EQ(
      console_,
      "tva            \tFailed\n"
      "Warning: tva: the caps per spot let the airings sell for at most 102.00 EUR, below the budget window's lower "
      "side of 196.00 EUR (98 % of the client budget of 200.00 EUR): spot A may sell for at most 102.00 EUR (102 % of "
      "its share 0.5 of the client budget), though its airings could sell for 600.00 EUR: raise the share of spot A "
      "(brief column spots_info_share_col) to at least 0.981\n");
  EXPECT_EQ(errors_, "");
  const std::vector<std::string> lines = log_lines();
  const auto summary_line =
      std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.starts_with("TV:"); });
  ASSERT_NE(summary_line, lines.end());
  EXPECT_EQ(*summary_line,
            "TV:tva              Status: Infeasible  Obj:      0.00  Buy budget:     0.00  Sell budget:     0.00"
            "  Margin:    0.00  PT grps diff:  0.00  Daily diff: 0.00  Max grps per show:  0.00");
}

TEST_F(PlanChannel, OneDayCampaignWritesADailyDiffOfZero) {
  TestChannel c = make_channel(monday, 1, 1, 1, 100.0);
  plan_captured(c);
  EXPECT_NE(summary().find("  Daily diff: 0.00  Max grps per show:  1.00"), std::string::npos) << summary();
}

TEST_F(PlanChannel, LongChannelKeyIsWrittenWhole) {
  TestChannel c = make_channel(monday, 1, 1, 1, 100.0);
  const std::string key = "averyverylongchannelkey";
  const TVInfo tv_info = c.tv_info();
  c.brief.tvs_info[key] = tv_info;
  c.tv = key;
  plan_captured(c);
  EXPECT_EQ(console_, key + "\tSuccess\n");
  EXPECT_EQ(summary().rfind("TV:" + key + "  Status: Optimal  Obj: ", 0), 0u) << summary();
  EXPECT_EQ(log_lines().front(), "Solving TV " + key + ".");
}

}  // namespace
}  // namespace spotplan
