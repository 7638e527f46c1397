// Status line, summary line and labels, without the solver.
#include "placement/channel_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "lp/solver_status.h"
#include "placement/plan_channel.h"
#include "placement/standing_plan.h"
#include "support/status_printing.h"
#include "test_channel.h"

namespace spotplan {
namespace {

using namespace spotplan::testing;

struct SummaryCase {
  const char* what;
  std::string tv;
  lp::Status status;
  ChannelFigures figures;
  std::string expected;
};

void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.what; }

class SummaryLine : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryLine, HasItsWidthsAndFormats) {
  const SummaryCase& p = GetParam();
  EXPECT_EQ(summary_line(p.tv, p.status, p.figures), p.expected) << p.what;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SummaryLine,
    ::testing::Values(
        SummaryCase{"typical",
                    "tva",
                    lp::Status::optimal,
                    {12345.678, 8000.0, 10200.5, 1.234, 3.0, 12.5},
                    "TV:tva              Status: Optimal  Obj:  12345.68  Buy budget:  8000.00  Sell budget: 10200.50"
                    "  Margin: 2200.50  PT grps diff:  1.23  Daily diff: 3.00  Max grps per show: 12.50"},
        SummaryCase{"negative margin",
                    "tvb",
                    lp::Status::integer_feasible,
                    {100.0, 1200.0, 1000.0, 0.0, 0.0, 0.0},
                    "TV:tvb              Status: Integer Feasible  Obj:    100.00  Buy budget:  1200.00  Sell budget:"
                    "  1000.00  Margin: -200.00  PT grps diff:  0.00  Daily diff: 0.00  Max grps per show:  0.00"},
        SummaryCase{"long key and wide numbers",
                    "averyverylongchannelkey",
                    lp::Status::optimal,
                    {1234567.891, 1000000.0, 1020000.0, 1234.5, 123.0, 1234.5},
                    "TV:averyverylongchannelkey  Status: Optimal  Obj: 1234567.89  Buy budget:1000000.00"
                    "  Sell budget:1020000.00  Margin:20000.00  PT grps diff:1234.50  Daily diff:123.00"
                    "  Max grps per show:1234.50"},
        SummaryCase{
            "key of exactly 15 characters",
            "abcdefghijklmno",
            lp::Status::infeasible,
            {},
            "TV:abcdefghijklmno  Status: Infeasible  Obj:      0.00  Buy budget:     0.00  Sell budget:     0.00"
            "  Margin:    0.00  PT grps diff:  0.00  Daily diff: 0.00  Max grps per show:  0.00"},
        SummaryCase{"letters beyond ASCII pad by character",
                    "tv\xc3\xa4",
                    lp::Status::optimal,
                    {},
                    "TV:tv\xc3\xa4              Status: Optimal  Obj:      0.00  Buy budget:     0.00  Sell budget:"
                    "     0.00  Margin:    0.00  PT grps diff:  0.00  Daily diff: 0.00  Max grps per show:  0.00"},
        SummaryCase{"a small negative value keeps its sign",
                    "tva",
                    lp::Status::optimal,
                    {-0.001, 0.004, 0.0, 0.0, 0.0, 0.0},
                    "TV:tva              Status: Optimal  Obj:     -0.00  Buy budget:     0.00  Sell budget:     0.00"
                    "  Margin:   -0.00  PT grps diff:  0.00  Daily diff: 0.00  Max grps per show:  0.00"},
        SummaryCase{
            "figures that are not finite",
            "tva",
            lp::Status::not_solved,
            {std::nan(""), -std::numeric_limits<double>::infinity(), 10.0, std::nan(""),
             std::numeric_limits<double>::infinity(), -std::nan("")},
            "TV:tva              Status: Not Solved  Obj:       n/a  Buy budget:      n/a  Sell budget:    10.00"
            "  Margin:     n/a  PT grps diff:   n/a  Daily diff:  n/a  Max grps per show:   n/a"}),
    [](const auto& info) { return case_name(info.param.what); });

TEST(StatusLine, PadsTheKeyAndNamesTheOutcome) {
  using lp::Status;
  EXPECT_EQ(status_line("tva", Status::optimal), "tva            \tSuccess");
  EXPECT_EQ(status_line("tva", Status::integer_feasible), "tva            \tSuccess");
  for (const Status failure : {Status::infeasible, Status::not_solved, Status::unbounded, Status::undefined}) {
    EXPECT_EQ(status_line("tva", failure), "tva            \tFailed") << lp::status_name(failure);
  }
  EXPECT_EQ(status_line("averyverylongchannelkey", Status::optimal), "averyverylongchannelkey\tSuccess");
}

class Report : public LoggedTest {
 protected:
  // 2 shows, 2 days, spots A and B.
  ChannelModel model() {
    channel_ = make_channel(ymd(2026, 5, 4), 2, 2, 2, 200.0);
    return build_channel_model(channel_.tv, channel_.brief, channel_.shows);
  }
  TestChannel channel_;
};

TEST_F(Report, LabelsRoundHalfToEvenAndTakeTheFirstPlacedSpot) {
  const ChannelModel cm = model();
  std::vector<double> values(cm.model.variables.size(), 0.0);
  values[cm.placement(0, 0, 0)] = 0.9999;  // placed
  values[cm.placement(0, 1, 0)] = 0.5;     // an exact half rounds to 0
  values[cm.placement(0, 1, 1)] = 0.5000001;
  values[cm.placement(1, 0, 0)] = 1.0;  // both spots placed: the first one wins
  values[cm.placement(1, 0, 1)] = 1.0;
  values[cm.placement(1, 1, 0)] = 1.5;  // rounds to 2, not 1
  values[cm.placement(1, 1, 1)] = 1e-7;
  EXPECT_EQ(build_label_mat(cm, channel_.brief.spots_info, values), (LabelMatrix{{"A", "B"}, {"A", ""}}));
}

TEST_F(Report, WithoutValuesLabelsAreEmptyAndFiguresAreThoseOfTheEmptyPlan) {
  const ChannelModel cm = model();
  EXPECT_EQ(build_label_mat(cm, channel_.brief.spots_info, {}), (LabelMatrix{{"", ""}, {"", ""}}));
  const ChannelFigures f = channel_figures(cm, {});
  EXPECT_EQ(f.objective, 0.0);
  EXPECT_EQ(f.buying_cost, 0.0);
  EXPECT_EQ(f.selling_value, 0.0);
  EXPECT_EQ(f.pt_grps_diff, 0.0);
  EXPECT_EQ(f.daily_diff, 0.0);
  EXPECT_EQ(f.max_grps_per_show, 0.0);
}

TEST_F(Report, FiguresAreTheValuesOfThePlan) {
  const ChannelModel cm = model();
  std::vector<double> values(cm.model.variables.size(), 0.0);
  values[cm.placement(0, 0, 0)] = 1.0;
  values[cm.placement(1, 1, 1)] = 1.0;
  values[static_cast<std::size_t>(cm.pt_grps_diff)] = 0.5;
  values[static_cast<std::size_t>(cm.daily_consistency_abs_diff.at(0))] = 2.0;
  values[static_cast<std::size_t>(cm.max_grps_per_show)] = 1.0;
  const ChannelFigures f = channel_figures(cm, values);
  EXPECT_EQ(f.buying_cost, 80.0);
  EXPECT_EQ(f.selling_value, 200.0);
  EXPECT_EQ(f.pt_grps_diff, 0.5);
  EXPECT_EQ(f.daily_diff, 2.0);
  EXPECT_EQ(f.max_grps_per_show, 1.0);
  EXPECT_EQ(f.objective, 80.0 + 1000.0 * 0.5 + 10.0 * 2.0 + 10.0 * 1.0);
}

// Whether the call worked is told apart from how the search ended, and CBC's claims hold
// only when it made them in time: once the time limit has passed, a "finished" or
// "infeasible" without a plan is a search stopped on time.
TEST_F(Report, SuccessWithAPlanThatBreaksARowIsUndefined) {
  const ChannelModel cm = model();
  lp::SolverOutcome outcome;
  outcome.call_worked = true;
  outcome.cbc_status = 0;
  outcome.cbc_secondary = 0;
  outcome.values.assign(cm.model.variables.size(), 0.0);  // sells nothing: below the budget window
  EXPECT_EQ(lp::outcome_status(outcome), lp::Status::optimal);
  EXPECT_EQ(lp::checked_status(cm.model, outcome), lp::Status::undefined);

  // Two airings, the counts and the maximum that go with them: a valid plan.
  std::vector<double>& v = outcome.values;
  v[cm.placement(0, 0, 0)] = 1.0;
  v[cm.placement(1, 1, 0)] = 1.0;
  v[static_cast<std::size_t>(cm.daily_consistency.at(0))] = 1.0;
  v[static_cast<std::size_t>(cm.daily_consistency.at(1))] = 1.0;
  v[static_cast<std::size_t>(cm.max_grps_per_show)] = 1.0;
  EXPECT_EQ(lp::checked_status(cm.model, outcome), lp::Status::optimal);

  v[cm.placement(1, 1, 0)] = 0.9999999;  // within the tolerance of a whole number
  EXPECT_EQ(lp::checked_status(cm.model, outcome), lp::Status::optimal);
  v[cm.placement(1, 1, 0)] = 0.999;  // not integral
  EXPECT_EQ(lp::checked_status(cm.model, outcome), lp::Status::undefined);
  v[cm.placement(1, 1, 0)] = 1.0;
  v[static_cast<std::size_t>(cm.max_grps_per_show)] = 1.0 - 1e-5;  // a row broken by more than 1e-6
  EXPECT_EQ(lp::checked_status(cm.model, outcome), lp::Status::undefined);
  v[static_cast<std::size_t>(cm.max_grps_per_show)] = 1.0 - 1e-7;
  EXPECT_EQ(lp::checked_status(cm.model, outcome), lp::Status::optimal);
}

TEST_F(Report, OnlyAPlanThatMeetsEveryRowIsShown) {
  const ChannelModel cm = model();
  lp::SolverOutcome outcome;
  outcome.call_worked = true;
  outcome.cbc_status = 0;
  outcome.values.assign(cm.model.variables.size(), 0.0);
  outcome.values[cm.placement(0, 0, 0)] = 1.0;  // an airing without its daily count: breaks a row
  const StandingPlan plan = standing_plan(cm.model, {}, false, {outcome, {}, {}});
  EXPECT_TRUE(plan.values.empty());
  EXPECT_EQ(plan.status, lp::Status::undefined);
  // Its labels are those of the empty plan, not the broken one.
  const LabelMatrix labels = build_label_mat(cm, channel_.brief.spots_info, plan.values);
  for (const auto& row : labels) {
    for (const auto& label : row) EXPECT_EQ(label, "");
  }
}

TEST_F(Report, FailureStatusesAreNotChecked) {
  const ChannelModel cm = model();
  lp::SolverOutcome outcome;
  outcome.call_worked = true;
  outcome.cbc_status = 1;
  outcome.cbc_secondary = 4;
  EXPECT_EQ(lp::checked_status(cm.model, outcome), lp::Status::not_solved);
}

}  // namespace
}  // namespace spotplan
