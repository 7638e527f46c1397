#include "placement/campaign_calendar.h"

#include <gtest/gtest.h>

#include "test_channel.h"

namespace spotplan {
namespace {

using testing::ymd;

TEST(CampaignCalendar, WeekdaysRunFromMondayToSunday) {
  EXPECT_EQ(iso_weekday(ymd(2026, 5, 4)), 1);
  EXPECT_EQ(iso_weekday(ymd(2026, 5, 9)), 6);
  EXPECT_EQ(iso_weekday(ymd(2026, 5, 10)), 7);
}

TEST(CampaignCalendar, IsoWeekNumbersAtTheTurnOfTheYear) {
  EXPECT_EQ(iso_week_number(ymd(2025, 12, 28)), 52);
  EXPECT_EQ(iso_week_number(ymd(2025, 12, 29)), 1);
  EXPECT_EQ(iso_week_number(ymd(2026, 12, 28)), 53);
  EXPECT_EQ(iso_week_number(ymd(2027, 1, 3)), 53);
  EXPECT_EQ(iso_week_number(ymd(2027, 1, 4)), 1);
}

TEST(CampaignCalendar, DayCountIncludesBothEnds) {
  EXPECT_EQ(campaign_day_count(ymd(2026, 5, 1), ymd(2026, 5, 31)), 31);
  EXPECT_EQ(campaign_day_count(ymd(2026, 5, 1), ymd(2026, 5, 1)), 1);
}

std::vector<int> weeks_of(Date start, int days) {
  std::vector<int> weeks;
  for (int j = 0; j < days; ++j) weeks.push_back(iso_week_number(start + std::chrono::days{j}));
  return weeks;
}

struct BriefWeekCase {
  const char* what;
  Date start;
  int days;
  std::int64_t key;
  std::vector<int> expected_days;
};

void PrintTo(const BriefWeekCase& c, std::ostream* os) { *os << c.what; }

class BriefWeek : public ::testing::TestWithParam<BriefWeekCase> {};

TEST_P(BriefWeek, CoversTheDaysOfItsIsoWeekOrFallsBackPast52) {
  const BriefWeekCase& c = GetParam();
  EXPECT_EQ(days_of_brief_week(c.key, weeks_of(c.start, c.days)), c.expected_days) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BriefWeek,
    ::testing::Values(BriefWeekCase{"53 of a year with week 53", ymd(2026, 12, 28), 4, 53, {0, 1, 2, 3}},
                      BriefWeekCase{"53 falls back to week 1", ymd(2025, 12, 29), 3, 53, {0, 1, 2}},
                      BriefWeekCase{"53 in January 2027", ymd(2027, 1, 1), 31, 53, {0, 1, 2}},
                      BriefWeekCase{"1 in January 2027", ymd(2027, 1, 1), 31, 1, {3, 4, 5, 6, 7, 8, 9}},
                      BriefWeekCase{"54 falls back to week 2", ymd(2027, 1, 11), 3, 54, {0, 1, 2}},
                      BriefWeekCase{"52 never falls back", ymd(2025, 12, 29), 3, 52, {}},
                      BriefWeekCase{"a week without campaign days", ymd(2026, 5, 4), 7, 30, {}}),
    [](const auto& info) { return testing::case_name(info.param.what); });

}  // namespace
}  // namespace spotplan
