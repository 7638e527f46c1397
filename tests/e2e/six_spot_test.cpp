// A campaign of six spots, some of them flying on part of the month only, planned by the
// binary: every spot's label reaches plan_out.xlsx, within its flight dates and its share of
// the budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>

#include "e2e_campaign.h"

namespace spotplan::testing {
namespace {

constexpr int spot_count = 6;
constexpr int show_count = 10;
constexpr int first_show_row = 4;  // below the header row 3
constexpr double budget = 40000;
constexpr double selling_cpp = 1000;

struct Spot {
  const char* label;
  int seconds;
  int first_day;  // of June 2026
  int last_day;
};
constexpr std::array<Spot, spot_count> spots = {{
    {"A", 30, 1, 30},
    {"B", 20, 1, 30},
    {"C", 30, 5, 20},
    {"D", 20, 10, 30},
    {"E", 30, 1, 15},
    {"F", 20, 20, 30},
}};

double cpp_of_show(int i) { return 0.6 + 0.1 * i; }

Campaign six_spot_campaign() {
  const BriefShape shape{.spots = spot_count, .channels = 1, .weeks = 5};
  const BriefRows rows = brief_rows(shape);
  Campaign c;
  c.brief = brief_cells(shape);
  c.brief.set(4, 3, date_time(2026, 6, 1)).set(5, 3, date_time(2026, 6, 30));
  for (int k = 0; k < spot_count; ++k) {
    const Spot& spot = spots[static_cast<std::size_t>(k)];
    const int row = rows.first_spot + k;
    c.brief.set(row, brief_col("spots_info_duration_col"), std::int64_t{spot.seconds});
    c.brief.set(row, brief_col("spots_info_share_col"), 1.0 / spot_count);
    c.brief.set(row, brief_col("spots_info_start_date_col"), date_time(2026, 6, spot.first_day));
    c.brief.set(row, brief_col("spots_info_end_date_col"), date_time(2026, 6, spot.last_day));
  }
  const int channel = rows.first_channel;
  c.brief.set(channel, brief_col("tv_info_cpp_selling_eur_col"), selling_cpp);
  c.brief.set(channel, brief_col("tv_info_budget_eur_col"), budget);
  c.brief.set(channel, brief_col("tv_info_scoef_selling_col"), std::int64_t{1});
  c.brief.clear(channel, brief_col("tv_info_grp_col"));
  c.brief.set(channel, brief_col("tv_info_aff_col"), std::int64_t{1});
  c.brief.set(channel, brief_col("tv_info_tvc_scaling_col"), std::int64_t{1});  // priced by length
  const int weeks_col = brief_col("weekly_grp_budgets_col") + 1;
  const std::pair<int, double> weeks[] = {{23, 7}, {24, 7}, {25, 7}, {26, 7}, {27, 2}};
  for (int w = 0; w < 5; ++w) {
    c.brief.set(rows.day_part, weeks_col + w, std::int64_t{weeks[w].first});
    c.brief.set(rows.day_part + 1, weeks_col + w, weeks[w].second);
  }
  c.buying = buying_cells({{"Group A", 400, 600}});
  c.config = config_with_groups(Json{{"groupa", {"channel1"}}});
  c.config["tv_sheet_mappings"] = {{"channel1", "Channel 1"}};
  c.config["sheet_plan_mappings"] = {{"channel1", "plan"}};
  c.config["plan"] = {{"row_show_header", "Shows"},
                      {"col_show", 2},
                      {"col_time_int", 3},
                      {"only_start_time", true},
                      {"col_allowed_days", 4},
                      {"col_pt", 5},
                      {"col_header_cpp_coef", "CPP coef"},
                      {"col_plan_start", first_day_col}};

  PlanSheetSpec& sheet = c.shared;
  sheet.name = "Channel 1";
  SheetCells& cells = sheet.cells;
  cells.set(3, 2, "Shows").set(3, 3, "Start").set(3, 6, "CPP coef").set(3, 7, "Target");
  for (int j = 0; j < campaign_days; ++j) cells.set(3, first_day_col + j, std::int64_t{j + 1});
  for (int i = 0; i < show_count; ++i) {
    const int row = first_show_row + i;
    cells.set(row, 2, "Show " + std::to_string(i + 1));
    cells.set(row, 3, TimeOfDay{std::chrono::hours(8 + i)});
    cells.set(row, 4, "1,2,3,4,5,6,7").set(row, 5, i % 3 == 0 ? "PT" : "NPT");
    cells.set(row, 6, cpp_of_show(i)).set(row, 7, cpp_of_show(i) * 1.1);
  }
  return c;
}

void write_six_spot_campaign(const Campaign& c, const std::filesystem::path& dir) {
  std::ofstream(dir / "config.json") << c.config.dump(2) << '\n';
  write_xlsx(dir / "brief.xlsx", {SheetSpec{"Brief", c.brief}});
  write_xlsx(dir / "buying_conditions.xlsx", {SheetSpec{"Conditions", c.buying}});
  write_plan_xlsx(dir / "plan.xlsx", {c.shared});
}

TEST(SixSpots, EverySpotAirsWithinItsFlightAndItsShareOfTheBudget) {
  TempDir dir;
  write_six_spot_campaign(six_spot_campaign(), dir.path());
  const RunResult run = run_spotplan(dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.out << run.err;
  EXPECT_EQ(run.out_lines(), std::vector<std::string>{"channel1       \tSuccess"});
  EXPECT_EQ(run.log.find("CBC failed"), std::string::npos) << run.log;

  const auto wb = open_plan_out(dir.path());
  ASSERT_TRUE(wb);
  const workbook::Sheet* sheet = wb->sheet_by_name("Channel 1");
  ASSERT_TRUE(sheet);
  std::map<std::string, int> airings;
  std::map<std::string, double> selling;
  double total = 0.0;
  for (int i = 0; i < show_count; ++i) {
    const std::vector<std::string> texts = day_texts(*sheet, first_show_row + i);
    for (int j = 0; j < campaign_days; ++j) {
      const std::string& text = texts[static_cast<std::size_t>(j)];
      if (text.empty()) continue;
      const auto spot = std::find_if(spots.begin(), spots.end(), [&](const Spot& s) { return text == s.label; });
      ASSERT_NE(spot, spots.end()) << "show " << i + 1 << ", day " << j + 1 << ": " << text;
      EXPECT_GE(j + 1, spot->first_day) << text << " on day " << j + 1;
      EXPECT_LE(j + 1, spot->last_day) << text << " on day " << j + 1;
      const double price = selling_cpp * cpp_of_show(i) * spot->seconds / 30.0;
      ++airings[text];
      selling[text] += price;
      total += price;
    }
    // At most two airings of a show in any three days in a row.
    for (int j = 0; j + 2 < campaign_days; ++j) {
      int in_window = 0;
      for (int d = j; d < j + 3; ++d) in_window += texts[static_cast<std::size_t>(d)].empty() ? 0 : 1;
      EXPECT_LE(in_window, 2) << "show " << i + 1 << " from day " << j + 1;
    }
  }
  for (const Spot& spot : spots) {
    EXPECT_GT(airings[spot.label], 0) << spot.label;
    EXPECT_LE(selling[spot.label], 1.02 * budget / spot_count + 1e-6) << spot.label;
  }
  EXPECT_GE(total, 0.98 * budget - 1e-6);
  EXPECT_LE(total, 1.02 * budget + 1e-6);
}

}  // namespace
}  // namespace spotplan::testing
