// Generated campaigns of the shapes planners use, planned by the binary: one to eight
// spots, 10 to 400 shows, a week to a month. Every channel succeeds and every spot's label
// reaches plan_out.xlsx, only within the spot's flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "e2e_campaign.h"
#include "generated_campaign.h"
#include "inputs/text.h"

namespace spotplan::testing {
namespace {

struct ShapeCase {
  const char* name;
  generated::CampaignShape shape;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class GeneratedCampaign : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(GeneratedCampaign, EveryChannelPlansEverySpotWithinItsFlight) {
  const generated::CampaignShape& shape = GetParam().shape;
  TempDir dir;
  const std::vector<generated::SpotFlight> flights = generated::write_campaign(shape, dir.path());
  const RunResult run = run_spotplan(dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.out << run.err;
  std::vector<std::string> expected;
  for (int n = 1; n <= shape.channels; ++n) {
    std::string key = "channel" + std::to_string(n);
    expected.push_back(key + std::string(15 - key.size(), ' ') + "\tSuccess");
  }
  EXPECT_EQ(run.out_lines(), expected);
  EXPECT_EQ(run.log.find("CBC failed"), std::string::npos) << run.log;

  const auto wb = open_plan_out(dir.path());
  ASSERT_TRUE(wb);
  for (int n = 1; n <= shape.channels; ++n) {
    SCOPED_TRACE("Channel " + std::to_string(n));
    const workbook::Sheet* sheet = wb->sheet_by_name("Channel " + std::to_string(n));
    ASSERT_TRUE(sheet);
    std::map<std::string, int> airings;
    for (int i = 0; i < shape.shows; ++i) {
      for (int day = 1; day <= shape.days; ++day) {
        const Value value = sheet->cell(generated::header_row + 1 + i, generated::first_day_col + day - 1);
        if (is_empty(value)) continue;
        const std::string label = text_form(value);
        const auto flight = std::find_if(flights.begin(), flights.end(),
                                         [&](const generated::SpotFlight& f) { return f.label == label; });
        ASSERT_NE(flight, flights.end()) << "show " << i + 1 << ", day " << day << ": " << label;
        EXPECT_GE(day, flight->first_day) << label;
        EXPECT_LE(day, flight->last_day) << label;
        ++airings[label];
      }
    }
    for (const generated::SpotFlight& flight : flights) EXPECT_GT(airings[flight.label], 0) << flight.label;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GeneratedCampaign,
    ::testing::Values(ShapeCase{"one spot, 10 shows, a week", {.channels = 2, .shows = 10, .spots = 1, .days = 7}},
                      ShapeCase{"eight spots, 10 shows, a week", {.channels = 2, .shows = 10, .spots = 8, .days = 7}},
                      ShapeCase{"eight spots, 50 shows, a month", {.channels = 1, .shows = 50, .spots = 8, .days = 31}},
                      ShapeCase{"four spots, 400 shows, a week", {.channels = 1, .shows = 400, .spots = 4, .days = 7}},
                      ShapeCase{"six spots, 200 shows, 20 days",
                                {.channels = 1, .shows = 200, .spots = 6, .days = 20}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
}  // namespace spotplan::testing
