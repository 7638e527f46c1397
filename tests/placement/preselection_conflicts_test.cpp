// Preselected airings that no plan can keep, each with the rules it breaks.
#include "placement/preselection_conflicts.h"

#include <gtest/gtest.h>

#include <functional>

#include "placement/test_channel.h"

namespace spotplan {
namespace {

using testing::make_channel;
using testing::TestChannel;
using testing::ymd;

// Two shows, two spots, 1 to 14 June 2026 (a Monday to a Sunday); spot B from the 3rd to
// the 10th; a pause from the 12th to the 13th; ISO week 24 (8 to 14 June) without budget
// in the cases that want it.
TestChannel june_channel() {
  TestChannel c = make_channel(ymd(2026, 6, 1), 14, 2, 2, 10000);
  c.brief.spots_info[1].spot_start_date = ymd(2026, 6, 3);
  c.brief.spots_info[1].spot_end_date = ymd(2026, 6, 10);
  c.tv_info().pause_start = testing::at_hour(ymd(2026, 6, 12), 0);
  c.tv_info().pause_end = testing::at_hour(ymd(2026, 6, 13), 23);
  c.brief.max_same_show_in_3_days = 2;
  return c;
}

struct BreachCase {
  const char* name;
  std::function<void(TestChannel&)> change;
  std::vector<std::pair<int, std::string>> breaches;  // day and reasons joined by "; "
};

void PrintTo(const BreachCase& c, std::ostream* os) { *os << c.name; }

class PreselectionBreachTest : public ::testing::TestWithParam<BreachCase> {};

TEST_P(PreselectionBreachTest, NamesEveryRuleItBreaks) {
  TestChannel c = june_channel();
  GetParam().change(c);
  std::vector<std::pair<int, std::string>> found;
  const ChannelRules rules = channel_rules(c.tv, c.brief, c.shows);
  for (const ImpossiblePreselection& p : preselections_that_cannot_air(rules, c.shows)) {
    EXPECT_EQ(p.airing.show, 0);
    EXPECT_EQ(p.airing.spot, c.shows[0].preselected_spots[static_cast<std::size_t>(p.airing.day)]);
    std::string reasons;
    for (const Breach& breach : p.breaches)
      reasons += (reasons.empty() ? "" : "; ") + breach_reason(rules, c.brief, c.tv, c.shows[0], p.airing, breach);
    found.emplace_back(p.airing.day, reasons);
  }
  EXPECT_EQ(found, GetParam().breaches);
}

void preselect(TestChannel& c, int day, int spot) {
  c.shows[0].preselected_spots[static_cast<std::size_t>(day)] = spot;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PreselectionBreachTest,
    ::testing::Values(
        BreachCase{"AllowedEverywhere",
                   [](TestChannel& c) {
                     preselect(c, 0, 0);
                     preselect(c, 4, 1);
                   },
                   {}},
        BreachCase{"AvoidedColour",
                   [](TestChannel& c) {
                     preselect(c, 1, 0);
                     c.shows[0].allowed_dates[1] = false;
                   },
                   {{1, "its day cell has the fill colour of color_to_avoid"}}},
        BreachCase{"Weekday",
                   [](TestChannel& c) {
                     preselect(c, 5, 0);  // Saturday, 6 June
                     c.shows[0].allowed_days = {1, 2, 3, 4, 5};
                   },
                   {{5, "2026-06-06 is a Saturday and the show airs on 1,2,3,4,5"}}},
        BreachCase{"NoWeekdayAtAll",
                   [](TestChannel& c) {
                     preselect(c, 0, 0);
                     c.shows[0].allowed_days.clear();
                   },
                   {{0, "2026-06-01 is a Monday and the show airs on no weekday (its weekday cell is empty)"}}},
        BreachCase{"OutsideTheSpotsFlight",
                   [](TestChannel& c) { preselect(c, 1, 1); },
                   {{1, "spot B airs from 2026-06-03 to 2026-06-10"}}},
        BreachCase{"InThePause",
                   [](TestChannel& c) { preselect(c, 12, 0); },
                   {{12, "tv tva pauses from 2026-06-12 to 2026-06-13"}}},
        BreachCase{"WeekWithoutBudget",
                   [](TestChannel& c) {
                     c.brief.week_budgets_share[24] = 0.0;
                     preselect(c, 8, 0);
                   },
                   {{8, "ISO week 24 has a GRP budget of 0 in the brief"}}},
        BreachCase{"SeveralRulesAtOnce",
                   [](TestChannel& c) {
                     preselect(c, 12, 1);  // in the pause, outside B's flight, on a red cell
                     c.shows[0].allowed_dates[12] = false;
                   },
                   {{12,
                     "its day cell has the fill colour of color_to_avoid; spot B airs from 2026-06-03 to 2026-06-10; "
                     "tv tva pauses from 2026-06-12 to 2026-06-13"}}},
        BreachCase{"BeyondTheThreeDayCap",
                   [](TestChannel& c) {
                     for (int day : {2, 3, 4, 5}) preselect(c, day, 0);
                   },
                   {{4,
                     "the show has 3 preselected airings in the three days from 2026-06-03 to 2026-06-05, more than "
                     "the 2 of max_same_show_in_3_days"},
                    {5,
                     "the show has 3 preselected airings in the three days from 2026-06-04 to 2026-06-06, more than "
                     "the 2 of max_same_show_in_3_days"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace spotplan
