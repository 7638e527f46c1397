// A small channel-column plan layout and matching in-memory sheets for the plan reader
// and writer tests.
#pragma once

#include <chrono>
#include <string>

#include "inputs/config.h"
#include "inputs/records.h"
#include "support/memory_sheet.h"

namespace spotplan::testing {

// Columns of the test layout: A channel, B show, C time, D weekdays, E PT, F-I coefficients
// (headers in row 1), J the first campaign day.
inline Json channel_column_layout() {
  return Json::parse(R"({
    "col_tv": 1, "col_show": 2, "col_time_int": 3, "only_start_time": true, "col_allowed_days": 4,
    "col_pt": 5, "col_header_cpp_coef": "CPP coef", "col_header_cpp_target_coef": "Target coef",
    "col_header_k2_coef": "K2", "col_header_k3_coef": "K3", "col_plan_start": 10, "color_to_avoid": "FFFF0000"
  })");
}

inline void add_coefficient_headers(MemorySheet& sheet, int row = 1) {
  sheet.set(row, 6, std::string("CPP coef"))
      .set(row, 7, std::string("Target coef"))
      .set(row, 8, std::string("K2"))
      .set(row, 9, std::string("K3"));
}

struct ShowRow {
  std::string channel = "Channel 1";
  std::string show = "News";
  Value time = TimeOfDay{std::chrono::hours(20) + std::chrono::minutes(30)};
  Value days = std::string("1,2,3,4,5,6,7");
  Value pt = std::string("PT");
  Value cpp = 1.5;
  Value target = 1.2;
  Value k2 = 1.1;
  Value k3 = std::int64_t{2};
};

inline void add_show_row(MemorySheet& sheet, int row, const ShowRow& show) {
  sheet.set(row, 1, show.channel)
      .set(row, 2, show.show)
      .set(row, 3, show.time)
      .set(row, 4, show.days)
      .set(row, 5, show.pt)
      .set(row, 6, show.cpp)
      .set(row, 7, show.target)
      .set(row, 8, show.k2)
      .set(row, 9, show.k3);
}

// A five-day campaign (Monday 2 to Friday 6 March 2026) with the spots A and B.
inline BriefInfo five_day_brief() {
  using namespace std::chrono;
  BriefInfo brief;
  brief.start_date = sys_days(2026y / March / 2);
  brief.end_date = sys_days(2026y / March / 6);
  brief.spots_info.resize(2);
  brief.spots_info[0].lab = "A";
  brief.spots_info[1].lab = "B";
  return brief;
}

}  // namespace spotplan::testing
