#include <gtest/gtest.h>

#include "inputs/plan_reader.h"
#include "inputs/plan_time.h"

namespace spotplan {
namespace {

struct TimeCase {
  const char* text;
  double hours;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.text; }

class FixedTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(FixedTimeTest, GivesHoursAfterMidnight) {
  const auto result = fixed_time_from_string(GetParam().text);
  ASSERT_TRUE(result.has_value()) << GetParam().text;
  EXPECT_DOUBLE_EQ(*result, GetParam().hours) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, FixedTimeTest,
                         ::testing::Values(TimeCase{"20:30", 20.5}, TimeCase{"20:30:45", 20.5},
                                           TimeCase{"20:29.6", 20.5}, TimeCase{"20:29.5", 20.5},
                                           TimeCase{"20:30.5", 20.5}, TimeCase{"20:31.5", 20.0 + 32.0 / 60.0},
                                           TimeCase{"25:75", 26.25}, TimeCase{"  06:15 approx", 6.25},
                                           TimeCase{"0:00", 0.0}, TimeCase{"20:00:00", 20.0}));

TEST(FixedTime, NoneGivesNoTime) {
  EXPECT_FALSE(fixed_time_from_string("None").has_value());
  EXPECT_TRUE(read_time_text("None").readable);
}

TEST(FixedTime, TextsWithoutColonOrNumbersAreUnreadable) {
  for (const char* text : {"2030", "", "ab:30", "20:xx", "20h30", ":30", "20:"}) {
    const TimeText time = read_time_text(text);
    EXPECT_FALSE(time.readable) << '"' << text << '"';
    EXPECT_FALSE(time.hours.has_value()) << '"' << text << '"';
    EXPECT_FALSE(fixed_time_from_string(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace spotplan
