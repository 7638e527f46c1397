// Channels without a plan, each with its causes planted into a tiny channel that has one
// otherwise: the diagnosis names exactly those families, with the channel's numbers.
#include "placement/diagnosis/why_no_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <sstream>

#include "placement/channel_model.h"
#include "placement/diagnosis/blocking_rules.h"
#include "placement/plan_channel.h"
#include "support/status_printing.h"
#include "test_channel.h"

namespace spotplan {
namespace {

using namespace spotplan::testing;

const Date monday = ymd(2026, 5, 4);  // ISO week 19

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Diagnosis : public LoggedTest {
 protected:
  // The console lines of the diagnosis; the log's block is kept in log_lines().
  // Its solves pinned by work, and given all the time they need unless told otherwise.
  std::vector<std::string> diagnose(const TestChannel& c, double seconds = pinned.diagnosis.seconds) {
    const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
    ::testing::internal::CaptureStdout();
    diagnosis::DiagnosisOptions options{.limits = pinned.diagnosis};
    options.limits.seconds = seconds;
    diagnosis::tell_why_no_plan(cm, c.tv, c.brief, c.shows, options);
    return lines_of(::testing::internal::GetCapturedStdout());
  }
};

// Every airing sells for 100 EUR and brings 1 GRP and 1 TRP (see make_channel).
TestChannel budget_below_one_airing() { return make_channel(monday, 7, 2, 1, 50.0); }

TestChannel grp_target_beyond_reach() {
  TestChannel c = make_channel(monday, 7, 2, 1, 1000.0);
  c.tv_info().target_grp = Number::whole(20);  // 19 GRP needed, the budget buys 10 airings
  return c;
}

TestChannel affinity_above_every_show() {
  TestChannel c = make_channel(monday, 7, 2, 1, 1000.0);
  c.shows[1].cpp_target_coef = 1.2;
  c.tv_info().target_aff = 1.5;
  return c;
}

TestChannel three_day_cap_broken_by_preselections() {
  TestChannel c = make_channel(monday, 5, 1, 1, 200.0);
  c.brief.max_same_show_in_3_days = 1;
  c.shows[0].preselected_spots[0] = 0;
  c.shows[0].preselected_spots[1] = 0;
  return c;
}

TestChannel preselection_in_zero_share_week() {
  TestChannel c = make_channel(monday, 14, 1, 1, 500.0);
  c.brief.week_budgets_share[19] = 0.0;
  c.brief.week_budgets_share[20] = 1.0;
  c.shows[0].preselected_spots[2] = 0;
  return c;
}

TestChannel pause_over_every_allowed_day() {
  TestChannel c = make_channel(monday, 7, 2, 1, 200.0);
  for (ShowInfo& show : c.shows) show.allowed_days = {1, 2, 3, 4, 5};
  c.tv_info().pause_start = at_hour(c.day(0), 9);
  c.tv_info().pause_end = at_hour(c.day(4), 18);
  return c;
}

TestChannel flight_outside_allowed_days() {
  TestChannel c = make_channel(monday, 7, 1, 1, 200.0);
  c.shows[0].allowed_days = {1, 2, 3, 4, 5};
  c.brief.spots_info[0].spot_start_date = c.day(5);
  return c;
}

TestChannel week_cap_below_budget_window() {
  TestChannel c = make_channel(monday, 7, 2, 1, 1000.0);
  c.brief.week_budgets_share[19] = 0.5;  // 600 EUR at most, the window needs 980
  c.brief.week_budgets_share[20] = 0.5;  // a week after the campaign
  return c;
}

TestChannel preselection_on_forbidden_day() {
  TestChannel c = make_channel(monday, 7, 1, 1, 200.0);
  c.shows[0].preselected_spots[0] = 0;
  c.shows[0].preselected_spots[1] = 0;
  c.shows[0].allowed_dates[1] = false;
  return c;
}

// Spot B may air on the first day only, in two shows: spot A must carry eight of the ten
// airings that the window needs, while its share allows four.
TestChannel spot_shares_too_small() {
  TestChannel c = make_channel(monday, 7, 2, 2, 1000.0);
  c.brief.spots_info[0].share = 0.4;
  c.brief.spots_info[1].share = 0.5;
  c.brief.spots_info[1].spot_end_date = c.day(0);
  return c;
}

TestChannel grp_target_and_three_day_cap() {
  TestChannel c = grp_target_beyond_reach();
  c.brief.max_same_show_in_3_days = 1;
  c.shows[0].preselected_spots[0] = 0;
  c.shows[0].preselected_spots[1] = 0;
  return c;
}

TestChannel affinity_and_zero_share_week() {
  TestChannel c = make_channel(monday, 14, 2, 1, 1000.0);
  c.shows[1].cpp_target_coef = 1.2;
  c.tv_info().target_aff = 1.5;
  c.brief.week_budgets_share[19] = 0.0;
  c.brief.week_budgets_share[20] = 1.0;
  c.shows[0].preselected_spots[2] = 0;
  return c;
}

// The shows' rows as the plan reader records them: sheet "Nova", from row 7, the first
// campaign day in column L.
TestChannel on_sheet(TestChannel c) {
  for (std::size_t i = 0; i < c.shows.size(); ++i) {
    c.shows[i].sheet_name = "Nova";
    c.shows[i].row = 7 + static_cast<int>(i);
    c.shows[i].first_day_col = 12;
  }
  return c;
}

// Typing mistakes in day cells: a label on a red cell, on a Saturday of a show of weekdays,
// before the spot's flight.
TestChannel preselections_that_cannot_air() {
  TestChannel c = on_sheet(make_channel(monday, 7, 2, 2, 1000.0));
  c.shows[0].allowed_dates[1] = false;
  c.shows[0].preselected_spots[1] = 0;
  c.shows[1].allowed_days = {1, 2, 3, 4, 5};
  c.shows[1].preselected_spots[5] = 0;
  c.brief.spots_info[1].spot_start_date = c.day(3);
  c.shows[1].preselected_spots[2] = 1;
  return c;
}

// A label on a red cell before its spot's flight: widening the flight alone would not let
// it air.
TestChannel preselection_breaking_two_rules() {
  TestChannel c = on_sheet(make_channel(monday, 7, 2, 2, 1000.0));
  c.shows[0].allowed_dates[1] = false;
  c.brief.spots_info[1].spot_start_date = c.day(3);
  c.shows[0].preselected_spots[1] = 1;
  return c;
}

// The client budget typed 10 EUR for 1,000: the preselections alone exceed the window and
// the caps of both spots.
TestChannel budget_typed_a_hundred_times_too_small() {
  TestChannel c = on_sheet(make_channel(monday, 7, 2, 2, 10.0));
  c.brief.spots_info[0].share = 0.5;
  c.brief.spots_info[1].share = 0.5;
  c.shows[0].preselected_spots[0] = 0;
  c.shows[1].preselected_spots[1] = 1;
  c.shows[1].preselected_spots[2] = 1;
  return c;
}

// Airings of 600 EUR against a window of 980 to 1,020 EUR: one is too little, two too much.
// No single number shows it; the search does.
TestChannel window_between_whole_airings() {
  TestChannel c = make_channel(monday, 7, 2, 1, 1000.0);
  for (ShowInfo& show : c.shows) show.cpp_coef = 6.0;
  return c;
}

struct PlantedCase {
  const char* cause;
  std::function<TestChannel()> channel;
  std::vector<std::string> warnings;
};

void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.cause; }

class PlantedCause : public Diagnosis, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedCause, IsNamedAloneWithTheChannelsNumbers) {
  const PlantedCase& p = GetParam();
  EXPECT_EQ(diagnose(p.channel()), p.warnings);
}

// The window's lower side against what the airings can sell for, "the lower side" below.
const std::string lower_side_200 =
    "below the budget window's lower side of 196.00 EUR (98 % of the client budget of 200.00 EUR)";
const std::string lower_side_1000 =
    "below the budget window's lower side of 980.00 EUR (98 % of the client budget of 1,000.00 EUR)";

const PlantedCase planted_cases[] = {
    // What the bounds settle, without a search.
    {"budget below the price of one airing",
     budget_below_one_airing,
     {"Warning: tva: the budget window needs a selling value of at least 49.00 EUR (98 % of the client budget of "
      "50.00 EUR), while the allowed airings reach at most 0.00 EUR within its upper side of 51.00 EUR: raise the "
      "client budget (brief column tv_info_budget_eur_col) to at least 98.04 EUR"}},
    {"GRP target beyond reach",
     grp_target_beyond_reach,
     {"Warning: tva: the GRP target asks for 19.0 GRP (95 % of its 20), while at most 10.0 GRP can be reached within "
      "the budget window and the other rules: lower the GRP target (brief column tv_info_grp_col) to at most 10.5 or "
      "leave it empty"}},
    {"affinity above every show's",
     affinity_above_every_show,
     // Ten airings fill the budget window; show 1 carries seven of them, one a day.
     {"Warning: tva: the affinity target asks for TRP of at least 1.5 times the GRPs, above every show's affinity "
      "(the highest is 1.2, of show Show 1), while the best affinity a plan can reach within the budget window and "
      "the other rules is 1.14: lower the affinity target (brief column tv_info_aff_col) to at most 1.14"}},
    {"three-day cap that preselections break",
     three_day_cap_broken_by_preselections,
     {"Warning: tva: show Show 0 has 2 preselected airings in the three days from 2026-05-04 to 2026-05-06, while the "
      "three-day cap lets a show air at most 1 time in any three days: remove 1 of them or raise the brief's "
      "parameter tv_show_param_max_spots_in_3_days to 2"}},
    {"week with zero share that holds a preselection",
     preselection_in_zero_share_week,
     {"Warning: tva: the preselected spot A in show Show 0 on 2026-05-06 cannot air there: ISO week 19 has a GRP "
      "budget of 0 in the brief: remove it from the day cells of plan.xlsx or give the week a weekly GRP budget "
      "(brief, below the week numbers right of weekly_grp_budgets_col)"}},
    {"pause over every allowed day",
     pause_over_every_allowed_day,
     {"Warning: tva: the pause from 2026-05-04 to 2026-05-08 covers every day on which a show may air, so the allowed "
      "airings sell for at most 0.00 EUR, " +
      lower_side_200 + ": shorten it (brief columns tv_info_pause_start_date_col and tv_info_pause_end_date_col)"}},
    {"flight outside every allowed day of the shows",
     flight_outside_allowed_days,
     {"Warning: tva: the flight dates of the spots let the airings sell for at most 0.00 EUR, " + lower_side_200 +
      ": spot A flies from 2026-05-09 to 2026-05-10, days on which no show may air: widen its flight (brief columns "
      "spots_info_start_date_col and spots_info_end_date_col)"}},
    {"weekly cap that the budget window cannot fit under",
     week_cap_below_budget_window,
     // The bound asks for a share of 0.817 at least; ten whole airings need 1,000 EUR in the week.
     {"Warning: tva: the caps per ISO week let the airings sell for at most 600.00 EUR, " + lower_side_1000 +
      ": ISO week 19 may sell for at most 600.00 EUR (120 % of its share 0.5 of the weekly GRP budgets times the "
      "client budget), though its airings could sell for 1,400.00 EUR: raise the weekly GRP budget of ISO week 19 "
      "(brief, below the week numbers right of weekly_grp_budgets_col) to a share of at least 0.834"}},
    {"preselection on a day that the plan forbids",
     preselection_on_forbidden_day,
     {"Warning: tva: the preselected spot A in show Show 0 on 2026-05-05 cannot air there: its day cell has the fill "
      "colour of color_to_avoid: remove it from the day cells of plan.xlsx"}},
    {"spot shares too small",
     spot_shares_too_small,
     {"Warning: tva: the caps per spot let the airings sell for at most 608.00 EUR, " + lower_side_1000 +
      ": spot A may sell for at most 408.00 EUR (102 % of its share 0.4 of the client budget), though its airings "
      "could sell for 1,400.00 EUR: raise the share of spot A (brief column spots_info_share_col) to at least 0.785"}},
    {"preselections that cannot air",
     preselections_that_cannot_air,
     {"Warning: tva: the preselected spot A in show Show 0 on 2026-05-05 (plan.xlsx sheet \"Nova\" cell M7) cannot "
      "air there: its day cell has the fill colour of color_to_avoid: remove it from that cell",
      "Warning: tva: the preselected spot B in show Show 1 on 2026-05-06 (plan.xlsx sheet \"Nova\" cell N8) cannot "
      "air there: spot B airs from 2026-05-07 to 2026-05-10: remove it from that cell or widen the spot's flight "
      "(brief columns spots_info_start_date_col and spots_info_end_date_col)",
      "Warning: tva: the preselected spot A in show Show 1 on 2026-05-09 (plan.xlsx sheet \"Nova\" cell Q8) cannot "
      "air there: 2026-05-09 is a Saturday and the show airs on 1,2,3,4,5: remove it from that cell"}},
    {"preselection that breaks two rules",
     preselection_breaking_two_rules,
     {"Warning: tva: the preselected spot B in show Show 0 on 2026-05-05 (plan.xlsx sheet \"Nova\" cell M7) cannot "
      "air there: its day cell has the fill colour of color_to_avoid; spot B airs from 2026-05-07 to 2026-05-10: "
      "remove it from that cell"}},
    {"GRP target and three-day cap",
     grp_target_and_three_day_cap,
     {"Warning: tva: show Show 0 has 2 preselected airings in the three days from 2026-05-04 to 2026-05-06, while the "
      "three-day cap lets a show air at most 1 time in any three days: remove 1 of them or raise the brief's "
      "parameter tv_show_param_max_spots_in_3_days to 2",
      "Warning: tva: the GRP target asks for 19.0 GRP (95 % of its 20), while at most 10.0 GRP can be reached within "
      "the budget window and the other rules: lower the GRP target (brief column tv_info_grp_col) to at most 10.5 or "
      "leave it empty"}},
    {"affinity and zero-share week",
     affinity_and_zero_share_week,
     // Without the preselection show 1 carries seven of the ten airings, in week 20.
     {"Warning: tva: the preselected spot A in show Show 0 on 2026-05-06 cannot air there: ISO week 19 has a GRP "
      "budget of 0 in the brief: remove it from the day cells of plan.xlsx or give the week a weekly GRP budget "
      "(brief, below the week numbers right of weekly_grp_budgets_col)",
      "Warning: tva: the affinity target asks for TRP of at least 1.5 times the GRPs, above every show's affinity "
      "(the highest is 1.2, of show Show 1), while the best affinity a plan can reach within the budget window and "
      "the other rules is 1.14: lower the affinity target (brief column tv_info_aff_col) to at most 1.14"}},
    // The budget first, the other way after it: spot B's preselections alone need a budget of
    // 392.16 EUR for its share of 0.5, and at that budget a plan exists.
    {"budget typed a hundred times too small",
     budget_typed_a_hundred_times_too_small,
     {"Warning: tva: the client budget of 10.00 EUR is too small for the other rules of the brief and the plan: a plan "
      "needs at least 392.16 EUR, and one exists at that budget: raise the client budget (brief column "
      "tv_info_budget_eur_col) to 392.16 EUR, or else change all of the 3 rules below",
      "Warning: tva: or: the preselected airings alone sell for 300.00 EUR, above the budget window's upper side of "
      "10.20 EUR (102 % of the client budget of 10.00 EUR): remove preselected airings from the day cells of "
      "plan.xlsx",
      "Warning: tva: or: the caps per spot: the preselected airings of spot A alone sell for 100.00 EUR, above its cap "
      "of 5.10 EUR (102 % of its share 0.5 of the client budget): raise its share (brief column spots_info_share_col) "
      "to at least 9.804 or remove some of them; the preselected airings of spot B alone sell for 200.00 EUR, above "
      "its cap of 5.10 EUR (102 % of its share 0.5 of the client budget): raise its share (brief column "
      "spots_info_share_col) to at least 19.608 or remove some of them",
      "Warning: tva: or: the preselected airings in ISO week 19 alone sell for 300.00 EUR, above its cap of 12.00 EUR "
      "(120 % of its share 1.0 of the weekly GRP budgets times the client budget): raise its weekly GRP budget "
      "(brief, below the week numbers right of weekly_grp_budgets_col) to a share of at least 25.0 or remove some of "
      "them"}},
    // What the search finds: no single number shows it.
    {"window between whole airings",
     window_between_whole_airings,
     {"Warning: tva: the budget window needs a selling value of at least 980.00 EUR (98 % of the client budget of "
      "1,000.00 EUR), while the allowed airings reach at most 600.00 EUR: raise what is allowed or lower the client "
      "budget (brief column tv_info_budget_eur_col) to at most 612.24 EUR"}},
};

INSTANTIATE_TEST_SUITE_P(Causes, PlantedCause, ::testing::ValuesIn(planted_cases),
                         [](const auto& info) { return case_name(info.param.cause); });

TEST_F(Diagnosis, LogBlockHeadsTheWarningsWithTheChannelAndListsTheAiringsConcerned) {
  // Two three-day spans of show 0 hold two preselections each, against a cap of 1.
  TestChannel c = on_sheet(make_channel(monday, 7, 2, 1, 1000.0));
  c.brief.max_same_show_in_3_days = 1;
  for (const int j : {0, 1, 5, 6}) c.shows[0].preselected_spots[static_cast<std::size_t>(j)] = 0;
  diagnose(c);
  const std::vector<std::string> lines = log_lines();
  const auto heading = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return line.starts_with("Why tv tva has no plan"); });
  ASSERT_NE(heading, lines.end());
  EXPECT_TRUE(std::regex_match(*heading, std::regex(R"(Why tv tva has no plan: 1 rule of the brief and the plan )"
                                                    R"(must change for a plan to exist \(found in \d+\.\d s, )"
                                                    R"(shown to be needed\))")))
      << *heading;
  const std::vector<std::string> block(heading + 1, lines.end());
  EXPECT_EQ(block, (std::vector<std::string>{
                       "Warning: tva: show Show 0 has 2 preselected airings in the three days from 2026-05-04 to "
                       "2026-05-06 (plan.xlsx sheet \"Nova\" cells L7 and M7), while the three-day cap lets a show "
                       "air at most 1 time in any three days: remove 1 of them or raise the brief's parameter "
                       "tv_show_param_max_spots_in_3_days to 2 (and 1 more three days with too many preselected "
                       "airings, listed in the log)",
                       "  show Show 0 has 2 preselected airings in the three days from 2026-05-04 to 2026-05-06 "
                       "(plan.xlsx sheet \"Nova\" cells L7 and M7)",
                       "  show Show 0 has 2 preselected airings in the three days from 2026-05-08 to 2026-05-10 "
                       "(plan.xlsx sheet \"Nova\" cells Q7 and R7)"}));
}

TEST_F(Diagnosis, ChannelWithAPlanIsToldThatNothingNeedsToChange) {
  // What a channel hears when the search ran out of time before it found its plan.
  EXPECT_EQ(diagnose(make_channel(monday, 7, 2, 1, 1000.0)),
            std::vector<std::string>{"Warning: tva: a plan that keeps every rule exists, but the search did not find "
                                     "one within its time limit; nothing in the brief or the plan needs to change"});
}

TEST_F(Diagnosis, WithoutTimeItSaysSoInsteadOfGuessing) {
  EXPECT_EQ(diagnose(window_between_whole_airings(), 0.0),
            std::vector<std::string>{
                "Warning: tva: the diagnosis could not tell within its time limit which rules keep it from a plan"});
}

TEST_F(Diagnosis, FollowsTheStatusLineOfAFailedChannelAndLeavesItsLabelsEmpty) {
  const TestChannel c = grp_target_beyond_reach();
  ::testing::internal::CaptureStdout();
  const ChannelPlan result = plan_channel(c.tv, c.brief, c.shows, pinned);
  const std::vector<std::string> console = lines_of(::testing::internal::GetCapturedStdout());
  EXPECT_EQ(result.status, lp::Status::infeasible);
  ASSERT_EQ(console.size(), 2u);
  EXPECT_EQ(console[0], "tva            \tFailed");
  EXPECT_TRUE(console[1].starts_with("Warning: tva: the GRP target asks for 19.0 GRP")) << console[1];
  EXPECT_EQ(count_labels(result.label_mat, "A"), 0);
  const std::vector<std::string> lines = log_lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_TRUE(lines[lines.size() - 3].starts_with("TV:tva              Status: Infeasible")) << lines[lines.size() - 3];
  EXPECT_TRUE(lines[lines.size() - 2].starts_with("Why tv tva has no plan: 1 rule")) << lines[lines.size() - 2];
  EXPECT_EQ(lines.back(), console[1]);
}

}  // namespace
}  // namespace spotplan
