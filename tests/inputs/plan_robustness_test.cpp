// Whatever a plan sheet holds, the reader and writer either finish or end the run through
// the log; no other exception escapes and no row beyond the matrix is written.
#include <gtest/gtest.h>

#include <random>

#include "inputs/plan_reader.h"
#include "inputs/plan_writer.h"
#include "support/log_capture.h"
#include "support/plan_memory_fixtures.h"

namespace spotplan {
namespace {

using namespace std::chrono;

Value random_value(std::mt19937& rng) {
  static const std::vector<Value> pool = {
      Value{},
      std::string(""),
      std::string("   "),
      std::string("Channel 1"),
      std::string("channel-1"),
      std::string("PT"),
      std::string("NPT"),
      std::string("A"),
      std::string("B"),
      std::string("20:30"),
      std::string("20:00 - 21:30"),
      std::string("-"),
      std::string("1, 3,5"),
      std::string("1,,2"),
      std::string("99999999999999999999"),
      std::string("25:75"),
      std::string("CPP coef"),
      std::string("Target coef"),
      std::string("K2"),
      std::string("Shows"),
      std::string("\xff\xfe broken utf-8"),
      std::int64_t{0},
      std::int64_t{-7},
      std::int64_t{3},
      1.5,
      -0.0,
      1e308,
      DateTime{sys_days(2026y / March / 3) + hours(20)},
      TimeOfDay{hours(20) + minutes(30)},
  };
  return pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)];
}

Json random_layout(std::mt19937& rng) {
  Json layout = testing::channel_column_layout();
  std::bernoulli_distribution coin(0.1);
  for (const char* key : {"col_tv", "col_show", "col_time_int", "only_start_time", "col_allowed_days", "col_pt",
                          "col_header_cpp_target_coef", "col_header_k2_coef", "col_plan_start", "color_to_avoid"}) {
    if (coin(rng)) layout.erase(key);
  }
  if (coin(rng)) layout["row_show_header"] = "Shows";
  if (coin(rng)) layout["no_time"] = true;
  if (coin(rng)) layout["col_allowed_days"] = std::uniform_int_distribution<int>(-2, 12)(rng);
  return layout;
}

TEST(PlanRobustness, RandomSheetsAndLayoutsNeverEscapeTheLog) {
  std::mt19937 rng(20260401);
  int read_through = 0;
  for (int round = 0; round < 400; ++round) {
    testing::MemorySheet sheet("Channel 1", "plan.xlsx");
    testing::add_coefficient_headers(sheet);
    const int rows = std::uniform_int_distribution<int>(1, 12)(rng);
    // Mostly well-formed show rows with a few odd cells, so that some sheets read through.
    const double odd_cells = std::bernoulli_distribution(0.5)(rng) ? 0.02 : 0.5;
    for (int row = 2; row <= rows + 1; ++row) {
      testing::add_show_row(sheet, row, testing::ShowRow{});
      for (int col = 1; col <= 16; ++col) {
        if (std::bernoulli_distribution(odd_cells)(rng)) sheet.set(row, col, random_value(rng));
      }
      if (std::bernoulli_distribution(0.1)(rng)) sheet.hide_row(row);
      if (std::bernoulli_distribution(0.2)(rng)) sheet.fill(row, 11, "FFFF0000");
    }
    const Json layout = random_layout(rng);
    const BriefInfo brief = testing::five_day_brief();
    std::vector<ShowInfo> shows;
    bool finished = false;
    const auto run = testing::capture_run([&] {
      try {
        const ChannelRows rows = read_channel_rows(sheet, "channel1", layout, brief);
        shows = rows.shows;
        LabelMatrix labels(shows.size() > 0 ? shows.size() - 1 : 0, std::vector<std::string>(5, "B"));
        populate_plan(sheet, "channel1", layout, shows, rows.hidden_rows, labels);
        finished = true;
      } catch (const RunAborted&) {
        throw;
      } catch (...) {
        ADD_FAILURE() << "an exception other than the run's end escaped in round " << round;
      }
    });
    EXPECT_NE(finished, run.aborted) << "round " << round;
    if (finished) {
      ++read_through;
      EXPECT_FALSE(shows.empty());
      for (const ShowInfo& show : shows) {
        EXPECT_EQ(show.allowed_dates.size(), 5u);
        EXPECT_EQ(show.preselected_spots.size(), 5u);
      }
    }
  }
  EXPECT_GT(read_through, 0);  // the generator also yields readable sheets
}

}  // namespace
}  // namespace spotplan
