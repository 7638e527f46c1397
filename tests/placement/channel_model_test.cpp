#include "placement/channel_model.h"

#include <gtest/gtest.h>

#include "model_inspection.h"
#include "test_channel.h"

namespace spotplan {
namespace {

using namespace spotplan::testing;

const Date monday = ymd(2026, 5, 4);

class ChannelModelTest : public LoggedTest {};

TEST_F(ChannelModelTest, RowsFollowTheOrderOfAssembly) {
  TestChannel c = make_channel(monday, 3, 1, 1, 200.0);
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  const std::vector<std::string> expected = {
      // one spot per show and day
      "1 x_0_0_0 <= 1", "1 x_0_1_0 <= 1", "1 x_0_2_0 <= 1",
      // budget window
      "100 x_0_0_0 + 100 x_0_1_0 + 100 x_0_2_0 <= 204", "100 x_0_0_0 + 100 x_0_1_0 + 100 x_0_2_0 >= 196",
      // spot cap, week cap
      "100 x_0_0_0 + 100 x_0_1_0 + 100 x_0_2_0 <= 204", "100 x_0_0_0 + 100 x_0_1_0 + 100 x_0_2_0 <= 240",
      // prime-time deviation (pt_share 0, no prime-time show)
      "-1 pt_grps_diff <= 0", "-1 pt_grps_diff <= 0",
      // affinity (target 0)
      "1 x_0_0_0 + 1 x_0_1_0 + 1 x_0_2_0 >= 0",
      // daily counts
      "-1 x_0_0_0 + 1 dc_0 = 0", "-1 x_0_1_0 + 1 dc_1 = 0", "-1 x_0_2_0 + 1 dc_2 = 0",
      // daily differences
      "1 dc_0 + -1 dc_1 + -1 dc_abs_diff_0 <= 0", "-1 dc_0 + 1 dc_1 + -1 dc_abs_diff_0 <= 0",
      "1 dc_1 + -1 dc_2 + -1 dc_abs_diff_1 <= 0", "-1 dc_1 + 1 dc_2 + -1 dc_abs_diff_1 <= 0",
      // three-day cap
      "1 x_0_0_0 + 1 x_0_1_0 + 1 x_0_2_0 <= 3",
      // per-show maximum
      "1 x_0_0_0 + 1 x_0_1_0 + 1 x_0_2_0 + -1 max_grps_per_show <= 0"};
  EXPECT_EQ(row_texts(cm), expected);
}

// Runs of rows that state the same rule, in the order of assembly.
struct RuleRun {
  Rule rule;
  std::int64_t index;
  int rows;
  friend bool operator==(const RuleRun&, const RuleRun&) = default;
};

void PrintTo(const RuleRun& run, std::ostream* os) {
  *os << "{rule " << static_cast<int>(run.rule) << ", index " << run.index << ", " << run.rows << " rows}";
}

TEST_F(ChannelModelTest, EveryRowNamesTheRuleItStates) {
  TestChannel c = make_channel(monday, 9, 1, 2, 200.0);  // ISO weeks 19 and 20
  c.brief.spots_info[1].spot_start_date = c.day(1);
  c.shows[0].allowed_dates[3] = false;
  c.tv_info().pause_start = at_hour(c.day(8), 6);
  c.tv_info().pause_end = at_hour(c.day(8), 22);
  c.shows[0].preselected_spots[2] = 0;
  c.tv_info().target_grp = Number::whole(1);
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  ASSERT_EQ(cm.row_rules.size(), cm.model.constraints.size());
  std::vector<RuleRun> runs;
  for (const RowRule& row : cm.row_rules) {
    if (!runs.empty() && runs.back().rule == row.rule && runs.back().index == row.index) {
      ++runs.back().rows;
    } else {
      runs.push_back({row.rule, row.index, 1});
    }
  }
  const std::vector<RuleRun> expected = {
      {Rule::one_spot_per_show_and_day, -1, 9},
      {Rule::show_dates_and_weekdays, -1, 2},  // day 3, both spots
      {Rule::flight_dates, 1, 1},              // spot B on day 0
      {Rule::pause, -1, 2},                    // day 8, both spots
      {Rule::preselections, -1, 1},
      {Rule::budget_ceiling, -1, 1},
      {Rule::budget_floor, -1, 1},
      {Rule::spot_cap, 0, 1},
      {Rule::spot_cap, 1, 1},
      {Rule::week_cap, 19, 1},
      {Rule::week_cap, 20, 1},
      {Rule::soft_goal, -1, 2},  // prime-time deviation
      {Rule::affinity, -1, 1},
      {Rule::grp_target, -1, 1},
      {Rule::soft_goal, -1, 9 + 2 * 5},  // daily counts; differences of the pairs without days 3 and 8
      {Rule::three_day_cap, -1, 7},
      {Rule::soft_goal, -1, 1},  // per-show maximum
  };
  EXPECT_EQ(runs, expected);
}

TEST_F(ChannelModelTest, VariablesHaveTheirNamesKindsAndBounds) {
  TestChannel c = make_channel(monday, 3, 2, 2, 200.0);
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  const std::vector<std::string> expected = {
      "x_0_0_0", "x_0_0_1", "x_0_1_0",       "x_0_1_1",       "x_0_2_0",          "x_0_2_1",      "x_1_0_0",
      "x_1_0_1", "x_1_1_0", "x_1_1_1",       "x_1_2_0",       "x_1_2_1",          "pt_grps_diff", "dc_0",
      "dc_1",    "dc_2",    "dc_abs_diff_0", "dc_abs_diff_1", "max_grps_per_show"};
  EXPECT_EQ(variable_names(cm), expected);
  for (int v = 0; v < 12; ++v) EXPECT_EQ(cm.model.variables[static_cast<std::size_t>(v)].kind, lp::VarKind::binary);
  const auto& dc = cm.model.variables[static_cast<std::size_t>(*find_variable(cm, "dc_1"))];
  EXPECT_EQ(dc.kind, lp::VarKind::integer);
  EXPECT_EQ(dc.lower, 0.0);
  EXPECT_EQ(dc.upper, 4.0);  // shows × spots
  const auto& diff = cm.model.variables[static_cast<std::size_t>(*find_variable(cm, "dc_abs_diff_0"))];
  EXPECT_EQ(diff.kind, lp::VarKind::integer);
  EXPECT_EQ(diff.upper, lp::infinity);
  for (const char* name : {"pt_grps_diff", "max_grps_per_show"}) {
    const auto& var = cm.model.variables[static_cast<std::size_t>(*find_variable(cm, name))];
    EXPECT_EQ(var.kind, lp::VarKind::continuous) << name;
    EXPECT_EQ(var.lower, 0.0) << name;
    EXPECT_EQ(var.upper, lp::infinity) << name;
  }
  EXPECT_EQ(cm.model.objective_name, "Objective");
  EXPECT_EQ(cm.x(1, 2, 1), *find_variable(cm, "x_1_2_1"));
}

TEST_F(ChannelModelTest, ObjectiveWeighsBuyingCostAndPenalties) {
  TestChannel c = make_channel(monday, 2, 2, 1, 200.0);
  c.shows[1].pt = true;
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  std::vector<double> coef(cm.model.variables.size(), 0.0);
  for (const auto& term : cm.model.objective.terms) coef[static_cast<std::size_t>(term.var)] = term.coef;
  EXPECT_EQ(coef[static_cast<std::size_t>(cm.x(0, 1, 0))], 40.0);  // NPT buying price
  EXPECT_EQ(coef[static_cast<std::size_t>(cm.x(1, 0, 0))], 60.0);  // PT buying price
  EXPECT_EQ(coef[static_cast<std::size_t>(*find_variable(cm, "pt_grps_diff"))], 1000.0);
  EXPECT_EQ(coef[static_cast<std::size_t>(*find_variable(cm, "dc_abs_diff_0"))], 10.0);
  EXPECT_EQ(coef[static_cast<std::size_t>(*find_variable(cm, "max_grps_per_show"))], 10.0);
  EXPECT_EQ(coef[static_cast<std::size_t>(*find_variable(cm, "dc_0"))], 0.0);
}

TEST_F(ChannelModelTest, PrimeTimeDeviationUsesTheBriefsShare) {
  TestChannel c = make_channel(monday, 1, 2, 1, 200.0);
  c.shows[0].pt = true;
  c.shows[1].pt = std::nullopt;  // counts as non-prime time
  c.brief.pt_share = 0.25;
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  EXPECT_EQ(count_rows(cm, "0.75 x_0_0_0 + -0.25 x_1_0_0 + -1 pt_grps_diff <= 0"), 1);
  EXPECT_EQ(count_rows(cm, "-0.75 x_0_0_0 + 0.25 x_1_0_0 + -1 pt_grps_diff <= 0"), 1);
}

TEST_F(ChannelModelTest, FullPrimeTimeSharePenalisesTheOtherShowsGrps) {
  TestChannel c = make_channel(monday, 1, 2, 1, 200.0);
  c.shows[0].pt = true;
  c.brief.pt_share = 1.0;
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  EXPECT_EQ(count_rows(cm, "-1 x_1_0_0 + -1 pt_grps_diff <= 0"), 1);
  EXPECT_EQ(count_rows(cm, "1 x_1_0_0 + -1 pt_grps_diff <= 0"), 1);
}

TEST_F(ChannelModelTest, ModelIsNamedAfterTheChannelWithBlanksAsUnderscores) {
  EXPECT_EQ(model_name("tva"), "tva-model");
  EXPECT_EQ(model_name("tv a 2"), "tv_a_2-model");
  TestChannel c = make_channel(monday, 1, 1, 1, 100.0);
  EXPECT_EQ(build_channel_model(c.tv, c.brief, c.shows).model.name, "tva-model");
}

TEST_F(ChannelModelTest, DisallowedDateForbidsEverySpotOfThatShowAndDay) {
  TestChannel c = make_channel(monday, 3, 2, 2, 200.0);
  c.shows[0].allowed_dates[1] = false;
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  EXPECT_EQ(first_row(cm, fixing(0, 1, 0, 0)), 6);  // right after the six one-spot rows
  EXPECT_EQ(first_row(cm, fixing(0, 1, 1, 0)), 7);
  EXPECT_FALSE(marked_allowed(cm, 0, 1, 0));
  EXPECT_FALSE(marked_allowed(cm, 0, 1, 1));
  EXPECT_TRUE(marked_allowed(cm, 1, 1, 0));
  EXPECT_TRUE(marked_allowed(cm, 0, 0, 0));
  EXPECT_EQ(count_rows(cm, fixing(1, 1, 0, 0)), 0);
}

TEST_F(ChannelModelTest, DisallowedDateSkipsTheWeekdayTest) {
  TestChannel c = make_channel(monday, 3, 1, 1, 200.0);
  c.shows[0].allowed_dates[1] = false;
  c.shows[0].allowed_days = {1, 3};  // not Tuesday either
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  EXPECT_EQ(count_rows(cm, fixing(0, 1, 0, 0)), 1);
}

TEST_F(ChannelModelTest, WeekdayOutsideTheShowsDaysForbidsTheDay) {
  TestChannel c = make_channel(monday, 7, 2, 1, 200.0);
  c.shows[1].allowed_days = {1, 2, 3, 4, 5};  // no weekend
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  for (int j = 0; j < 7; ++j) {
    EXPECT_EQ(marked_allowed(cm, 1, j, 0), j < 5) << "day " << j;
    EXPECT_EQ(count_rows(cm, fixing(1, j, 0, 0)), j < 5 ? 0 : 1) << "day " << j;
    EXPECT_TRUE(marked_allowed(cm, 0, j, 0));
  }
}

TEST_F(ChannelModelTest, ShowWithoutAllowedWeekdaysCarriesNothing) {
  TestChannel c = make_channel(monday, 3, 1, 2, 200.0);
  c.shows[0].allowed_days.clear();
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  for (int j = 0; j < 3; ++j) {
    for (int k = 0; k < 2; ++k) EXPECT_EQ(count_rows(cm, fixing(0, j, k, 0)), 1);
  }
  EXPECT_EQ(cm.forbidden_days, (std::set<int>{0, 1, 2}));
}

TEST_F(ChannelModelTest, FlightDatesAreInclusive) {
  TestChannel c = make_channel(monday, 5, 2, 2, 200.0);
  c.brief.spots_info[1].spot_start_date = c.day(1);
  c.brief.spots_info[1].spot_end_date = c.day(3);
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 5; ++j) {
      const bool inside = j >= 1 && j <= 3;
      EXPECT_EQ(marked_allowed(cm, i, j, 1), inside) << i << " " << j;
      EXPECT_EQ(count_rows(cm, fixing(i, j, 1, 0)), inside ? 0 : 1) << i << " " << j;
      EXPECT_TRUE(marked_allowed(cm, i, j, 0));
    }
  }
  // Spot by spot, day by day, show by show.
  EXPECT_LT(first_row(cm, fixing(1, 0, 1, 0)), first_row(cm, fixing(0, 4, 1, 0)));
}

struct PauseCase {
  const char* what;
  std::optional<DateTime> start;
  std::optional<DateTime> end;
  std::set<int> forbidden;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.what; }

class Pause : public LoggedTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(Pause, ForbidsWholeDatesOnlyWithBothEnds) {
  const PauseCase& p = GetParam();
  TestChannel c = make_channel(ymd(2026, 5, 8), 7, 2, 1, 200.0);
  c.tv_info().pause_start = p.start;
  c.tv_info().pause_end = p.end;
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  EXPECT_EQ(cm.forbidden_days, p.forbidden) << p.what;
  for (int j = 0; j < 7; ++j) {
    EXPECT_EQ(count_rows(cm, fixing(1, j, 0, 0)), p.forbidden.contains(j) ? 1 : 0) << p.what << " day " << j;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, Pause,
    ::testing::Values(PauseCase{"10 May 18:00 to 12 May 06:00",
                                at_hour(ymd(2026, 5, 10), 18),
                                at_hour(ymd(2026, 5, 12), 6),
                                {2, 3, 4}},
                      PauseCase{"end only", std::nullopt, at_hour(ymd(2026, 5, 12), 6), {}},
                      PauseCase{"start only", at_hour(ymd(2026, 5, 10), 0), std::nullopt, {}},
                      PauseCase{"before the campaign", at_hour(ymd(2026, 5, 1), 0), at_hour(ymd(2026, 5, 7), 23), {}},
                      PauseCase{"over the last day", at_hour(ymd(2026, 5, 14), 0), at_hour(ymd(2026, 5, 20), 0), {6}}),
    [](const auto& info) { return case_name(info.param.what); });

TEST_F(ChannelModelTest, EachForbiddingRuleAddsItsOwnFixing) {
  TestChannel c = make_channel(ymd(2026, 5, 8), 5, 1, 1, 200.0);
  c.shows[0].allowed_dates[2] = false;
  c.brief.spots_info[0].spot_end_date = c.day(1);
  c.tv_info().pause_start = at_hour(c.day(2), 0);
  c.tv_info().pause_end = at_hour(c.day(2), 0);
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  EXPECT_EQ(count_rows(cm, fixing(0, 2, 0, 0)), 3);  // date, flight, pause
  EXPECT_EQ(count_rows(cm, fixing(0, 3, 0, 0)), 1);  // flight only
}

TEST_F(ChannelModelTest, PreselectionLogsAndFixesThePlacement) {
  TestChannel c = make_channel(monday, 3, 2, 2, 200.0);
  c.shows[1].name = "Evening News";
  c.shows[1].preselected_spots[2] = 1;
  c.shows[0].preselected_spots[0] = 0;
  c.shows[0].allowed_dates[1] = false;
  const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
  EXPECT_EQ(count_rows(cm, fixing(1, 2, 1, 1)), 1);
  EXPECT_EQ(count_rows(cm, fixing(0, 0, 0, 1)), 1);
  // After the fixings of forbidden placements, before the budget window.
  EXPECT_LT(first_row(cm, fixing(0, 1, 1, 0)), first_row(cm, fixing(0, 0, 0, 1)));
  EXPECT_LT(first_row(cm, fixing(0, 0, 0, 1)), first_row(cm, fixing(1, 2, 1, 1)));
  const auto& next = cm.model.constraints[static_cast<std::size_t>(first_row(cm, fixing(1, 2, 1, 1)) + 1)];
  EXPECT_EQ(next.sense, lp::Sense::less_equal);  // the budget window's upper side
  EXPECT_EQ(next.rhs, 204.0);
  EXPECT_EQ(next.terms.size(), 12u);
  const std::vector<std::string> expected = {
      "Solving TV tva.", "Adding preselected spot for day 2026-05-04 and show Show 0 in tv tva",
      "Adding preselected spot for day 2026-05-06 and show Evening News in tv tva"};
  EXPECT_EQ(log_lines(), expected);
}

}  // namespace
}  // namespace spotplan
