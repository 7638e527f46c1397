#include "demo_campaign.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>

namespace spotplan::demo {
namespace {

using testing::column_letters;
using testing::date_time;
using testing::PlanSheetSpec;
using testing::SheetCells;

constexpr int year = 2026;
constexpr unsigned month = 4;
constexpr int days = 30;                         // 1 to 30 April 2026, ISO weeks 14 to 18
constexpr int first_day_col = 10;                // J
constexpr int count_col = first_day_col + days;  // AN: airings per show
constexpr int grp_col = count_col + 1;           // AO: GRPs per show
constexpr std::uint32_t avoided_red = 0xFF0000;  // read as FFFF0000
constexpr std::uint32_t weekend_grey = 0xD9D9D9;
constexpr std::uint32_t header_blue = 0xDDEBF7;

struct DemoShow {
  const char* name;
  const char* start;  // HH:MM
  const char* end;
  const char* days;  // allowed weekdays
  double grp;        // GRPs per airing
  double affinity;   // target points per GRP
  double k2 = 1.0;
};

// Nova One: 30 shows.
const std::vector<DemoShow> nova_one_shows = {
    {"Morning Express", "06:00", "08:00", "1,2,3,4,5", 0.6, 0.85},
    {"Breakfast News", "07:00", "09:00", "1,2,3,4,5,6,7", 0.8, 0.9},
    {"Weather Update", "08:55", "09:00", "1,2,3,4,5,6,7", 0.5, 0.8},
    {"Cooking with Lena", "10:00", "11:00", "1,2,3,4,5", 0.7, 1.25},
    {"Daily Quiz", "11:00", "12:00", "1,2,3,4,5", 0.6, 1.1},
    {"Midday News", "12:00", "12:30", "1,2,3,4,5,6,7", 0.9, 0.95},
    {"Garden Hour", "13:00", "14:00", "6,7", 0.7, 1.2},
    {"Afternoon Soap", "14:00", "15:00", "1,2,3,4,5", 1.0, 1.3},
    {"Kids Club", "15:00", "16:00", "1,2,3,4,5,6,7", 0.8, 0.6},
    {"Cartoon Time", "16:00", "17:00", "6,7", 0.9, 0.55},
    {"Teen Drama", "17:00", "18:00", "1,2,3,4,5", 1.1, 0.8},
    {"Game Show Jackpot", "18:00", "19:00", "1,2,3,4,5", 1.4, 1.05},
    {"Evening News", "19:00", "19:30", "1,2,3,4,5,6,7", 2.2, 0.95},
    {"Sports Tonight", "19:30", "20:00", "1,2,3,4,5,6,7", 2.0, 0.75},
    {"Prime Movie", "20:00", "22:00", "1,3,5,7", 3.2, 1.05, 1.1},
    {"Crime Series", "20:15", "21:15", "2,4", 3.0, 1.15, 1.1},
    {"Talent Stars", "20:00", "22:00", "6", 3.6, 1.1, 1.2},
    {"Late Talk", "22:30", "23:30", "1,2,3,4", 1.6, 1.0},
    {"Night News", "23:30", "23:50", "1,2,3,4,5,6,7", 0.9, 0.9},
    {"Documentary", "21:00", "22:00", "2,4,6", 2.4, 1.2},
    {"Weekend Brunch", "10:00", "12:00", "6,7", 0.9, 1.15},
    {"Travel Diaries", "17:00", "17:30", "6,7", 1.0, 1.2},
    {"Home Makeover", "18:00", "19:00", "6,7", 1.3, 1.25},
    {"Classic Film", "14:00", "16:00", "6,7", 1.1, 1.1},
    {"Music Charts", "16:00", "17:00", "1,2,3,4,5", 0.7, 0.7},
    {"Comedy Hour", "21:00", "22:00", "1,3,5", 2.6, 1.0, 1.1},
    {"Science Now", "13:00", "13:30", "1,2,3,4,5", 0.5, 1.05},
    {"Auto Magazine", "17:30", "18:00", "7", 0.8, 0.7},
    {"Health Check", "09:00", "10:00", "1,2,3,4,5", 0.6, 1.35},
    {"Reality House", "22:00", "23:00", "1,2,3,4,5,6,7", 1.9, 0.95},
};

// Nova Two: 26 shows.
const std::vector<DemoShow> nova_two_shows = {
    {"Wake Up Two", "06:30", "09:00", "1,2,3,4,5", 0.4, 0.9},
    {"Fitness Flow", "07:00", "07:30", "1,3,5", 0.3, 1.3},
    {"Market Watch", "09:00", "09:30", "1,2,3,4,5", 0.3, 1.1},
    {"Retro Hits", "10:00", "11:00", "1,2,3,4,5,6,7", 0.4, 0.8},
    {"Pet Rescue", "11:00", "12:00", "6,7", 0.5, 1.2},
    {"Lunch Break", "12:00", "13:00", "1,2,3,4,5", 0.5, 1.0},
    {"Court Stories", "13:00", "14:00", "1,2,3,4,5", 0.6, 1.15},
    {"Afternoon Movie", "14:00", "16:00", "1,2,3,4,5,6,7", 0.7, 1.1},
    {"Anime Zone", "16:00", "17:00", "1,2,3,4,5", 0.6, 0.5},
    {"Quiz Duel", "17:00", "18:00", "1,2,3,4,5", 0.8, 1.0},
    {"City Life", "18:00", "18:30", "1,2,3,4,5", 0.9, 1.05},
    {"Evening Report", "18:30", "19:00", "1,2,3,4,5,6,7", 1.0, 0.95},
    {"Sitcom Double", "19:00", "20:00", "1,2,3,4,5", 1.5, 0.9},
    {"Concert Live", "20:00", "22:00", "5,6", 1.8, 0.85},
    {"Mystery Night", "20:15", "21:45", "1,2,3,4", 2.0, 1.1, 1.1},
    {"Reality Island", "21:00", "22:00", "1,2,3,4,5,6,7", 1.7, 0.8},
    {"Football Highlights", "22:00", "23:00", "1,6,7", 1.4, 0.7},
    {"Late Movie", "23:00", "23:59", "5,6", 0.9, 0.9},
    {"Weekend Kids", "08:00", "10:00", "6,7", 0.6, 0.55},
    {"Sunday Stories", "19:00", "20:00", "7", 1.6, 1.2},
    {"Food Trucks", "17:00", "18:00", "6,7", 0.8, 1.15},
    {"History Files", "21:00", "22:00", "7", 1.3, 1.25},
    {"Car Wars", "18:00", "19:00", "6", 0.9, 0.7},
    {"Talk Back", "22:30", "23:30", "2,3,4", 0.8, 1.05},
    {"Night Shift", "23:30", "23:59", "1,2,3,4", 0.4, 0.9},
    {"Saturday Show", "20:00", "22:00", "6", 2.2, 1.0},
};

// Citylink TV: 32 shows (start times only).
const std::vector<DemoShow> citylink_shows = {
    {"Morning Show", "06:30", "", "1,2,3,4,5", 0.5, 0.95},
    {"City News Early", "07:30", "", "1,2,3,4,5,6,7", 0.6, 0.9},
    {"Traffic & Weather", "08:15", "", "1,2,3,4,5", 0.4, 0.85},
    {"Coffee Talk", "09:00", "", "1,2,3,4,5", 0.4, 1.2},
    {"Local Heroes", "10:00", "", "6,7", 0.5, 1.15},
    {"Shopping Window", "10:30", "", "1,2,3,4,5", 0.3, 1.3},
    {"Noon Headlines", "12:00", "", "1,2,3,4,5,6,7", 0.7, 0.95},
    {"Recipe Box", "12:30", "", "1,2,3,4,5", 0.5, 1.25},
    {"Classic Series", "13:00", "", "1,2,3,4,5", 0.6, 1.1},
    {"Matinee", "14:30", "", "6,7", 0.8, 1.05},
    {"Kids Corner", "15:30", "", "1,2,3,4,5,6,7", 0.6, 0.5},
    {"Youth Sports", "16:30", "", "3,6", 0.5, 0.7},
    {"Neighbourhood", "17:00", "", "1,2,3,4,5", 0.7, 1.0},
    {"Quiz Express", "17:45", "", "1,2,3,4,5", 0.9, 1.05},
    {"City News", "18:30", "", "1,2,3,4,5,6,7", 1.3, 0.95},
    {"Weather Tonight", "19:00", "", "1,2,3,4,5,6,7", 1.0, 0.9},
    {"Prime Drama", "19:30", "", "1,2,3,4", 1.9, 1.1, 1.1},
    {"Friday Film Night", "20:15", "", "5,6,7", 2.4, 1.0, 1.1},
    {"Local Derby", "20:00", "", "6,7", 2.1, 0.7},
    {"Investigations", "21:00", "", "2,4", 1.6, 1.2},
    {"Comedy Club", "21:30", "", "5,6", 1.5, 0.9},
    {"Talk of the Town", "22:00", "", "1,2,3,4", 1.1, 1.05},
    {"Late News", "22:45", "", "1,2,3,4,5,6,7", 0.8, 0.95},
    {"Night Cinema", "23:15", "", "5,6", 0.6, 0.9},
    {"Sunday Brunch", "11:00", "", "7", 0.6, 1.2},
    {"Property Hunt", "18:00", "", "6,7", 0.8, 1.2},
    {"Music Box", "16:00", "", "1,2,3,4,5", 0.4, 0.6},
    {"Health Matters", "11:30", "", "1,3,5", 0.4, 1.35},
    {"Garden Life", "09:30", "", "6,7", 0.4, 1.3},
    {"Business Hour", "13:45", "", "1,2,3,4,5", 0.4, 1.15},
    {"Weekend Review", "19:30", "", "6,7", 1.4, 1.0},
    {"Documentary Night", "21:00", "", "1,3", 1.5, 1.25},
};

bool is_weekend(int day_index) {
  // 1 April 2026 is a Wednesday: day 3 (Saturday 4 April) and day 4 are the first weekend.
  const int weekday = (day_index + 2) % 7;  // 0 Monday
  return weekday >= 5;
}

bool is_prime_time(const DemoShow& show) {
  const int hour = std::stoi(show.start);
  return hour >= 19 && hour < 23;
}

int hour_of(const char* text) { return std::stoi(text); }
int minute_of(const char* text) { return std::stoi(std::string(text).substr(3)); }

void day_header_cells(PlanSheetSpec& sheet, int row) {
  for (int j = 0; j < days; ++j) {
    sheet.cells.set(row, first_day_col + j, date_time(year, month, static_cast<unsigned>(j + 1)));
    sheet.fill(row, first_day_col + j, is_weekend(j) ? weekend_grey : header_blue);
    sheet.column_widths[first_day_col + j] = 5.5;
  }
}

std::string row_range(int row) {
  return column_letters(first_day_col) + std::to_string(row) + ":" + column_letters(first_day_col + days - 1) +
         std::to_string(row);
}

// A show row's cells apart from its identification columns: class, coefficients, day
// shading and the formulas counting its airings and GRPs.
void show_cells(PlanSheetSpec& sheet, int row, const DemoShow& show, bool with_k2, int preselected) {
  SheetCells& c = sheet.cells;
  c.set(row, 4, show.days);
  c.set(row, 5, is_prime_time(show) ? "PT" : "NPT");
  c.set(row, 6, show.grp);
  c.set(row, 7, std::round(show.grp * show.affinity * 1000) / 1000);
  if (with_k2) c.set(row, 8, show.k2);
  for (int j = 0; j < days; ++j) {
    if (is_weekend(j)) sheet.fill(row, first_day_col + j, weekend_grey);
  }
  c.set_formula(row, count_col, "=COUNTA(" + row_range(row) + ")", static_cast<double>(preselected));
  c.set_formula(row, grp_col,
                "=" + column_letters(count_col) + std::to_string(row) + "*" + column_letters(6) + std::to_string(row),
                preselected * show.grp);
}

void total_row(PlanSheetSpec& sheet, int row, int first, int last, double cached_count, double cached_grps) {
  sheet.cells.set(row, 2, "Total");
  const auto sum = [&](int col) {
    return "=SUM(" + column_letters(col) + std::to_string(first) + ":" + column_letters(col) + std::to_string(last) +
           ")";
  };
  sheet.cells.set_formula(row, count_col, sum(count_col), cached_count);
  sheet.cells.set_formula(row, grp_col, sum(grp_col), cached_grps);
}

struct Preselection {
  const char* show;
  int day;  // day of April
  const char* label;
};

int preselect(PlanSheetSpec& sheet, int row, const DemoShow& show, const std::vector<Preselection>& picks) {
  int count = 0;
  for (const auto& pick : picks) {
    if (std::string(pick.show) == show.name) {
      sheet.cells.set(row, first_day_col + pick.day - 1, pick.label);
      ++count;
    }
  }
  return count;
}

struct Avoided {
  const char* show;
  int first_day;
  int last_day;
};

void avoid(PlanSheetSpec& sheet, int row, const DemoShow& show, const std::vector<Avoided>& marks) {
  for (const auto& mark : marks) {
    if (std::string(mark.show) != show.name) continue;
    for (int day = mark.first_day; day <= mark.last_day; ++day) sheet.fill(row, first_day_col + day - 1, avoided_red);
  }
}

const std::vector<Preselection> preselections = {
    {"Breakfast News", 7, "A"}, {"Prime Movie", 15, "B"}, {"Evening Report", 21, "C"},
    {"Morning Show", 8, "A"},   {"City News", 14, "B"},   {"Late Talk", 28, "C"},
};
const std::vector<Avoided> avoided = {
    {"Sports Tonight", 10, 12},
    {"Concert Live", 1, 3},
    {"Local Derby", 25, 26},
    {"Prime Movie", 20, 22},
};

PlanSheetSpec nova_sheet(double& total_count, double& total_grps, int& total_row_number) {
  PlanSheetSpec sheet;
  sheet.name = "Nova";
  sheet.date_format = "dd/mm";
  SheetCells& c = sheet.cells;
  c.set(1, 1, "Nova Media - TV plan April 2026");
  const int header = 3;
  const char* headers[] = {"Channel", "Show", "Time", "Weekdays", "Class", "GRP", "TRP", "Price factor", "K3"};
  for (int col = 1; col <= 9; ++col) {
    c.set(header, col, headers[col - 1]);
    sheet.fill(header, col, header_blue);
  }
  c.set(header, count_col, "Spots").set(header, grp_col, "GRPs");
  day_header_cells(sheet, header);
  sheet.column_widths[1] = 11;
  sheet.column_widths[2] = 22;
  sheet.column_widths[3] = 14;

  int row = header + 1;
  const auto add_block = [&](const char* channel, const std::vector<DemoShow>& shows) {
    for (std::size_t i = 0; i < shows.size(); ++i) {
      const DemoShow& show = shows[i];
      c.set(row, 1, channel).set(row, 2, show.name);
      c.set(row, 3, std::string(show.start) + " - " + show.end);
      c.set(row, 9, std::int64_t{1});
      const int picked = preselect(sheet, row, show, preselections);
      show_cells(sheet, row, show, true, picked);
      avoid(sheet, row, show, avoided);
      total_count += picked;
      total_grps += picked * show.grp;
      ++row;
      if (std::string(channel) == "Nova One" && i == 17) {
        // A show taken off air: kept in the sheet, hidden, never planned.
        c.set(row, 1, channel).set(row, 2, "Old Late Show (discontinued)").set(row, 3, "23:00 - 24:00");
        c.set(row, 4, "1,2,3").set(row, 5, "NPT").set(row, 6, "tbd");
        sheet.hide_row(row);
        ++row;
      }
    }
  };
  add_block("Nova One", nova_one_shows);
  const int nova_two_title = row + 1;
  c.set(nova_two_title, 2, "Nova Two shows");
  row = nova_two_title + 1;
  add_block("Nova Two", nova_two_shows);
  // An internal note row that is hidden.
  c.set(row, 2, "Internal: rate card v3 applies").set(row, 10, "n/a");
  sheet.hide_row(row);
  ++row;
  total_row_number = row + 1;
  total_row(sheet, total_row_number, header + 1, row - 1, total_count, total_grps);
  return sheet;
}

PlanSheetSpec citylink_sheet(double& total_count, double& total_grps, int& total_row_number) {
  PlanSheetSpec sheet;
  sheet.name = "Citylink";
  sheet.date_format = "dd/mm";
  SheetCells& c = sheet.cells;
  c.set(1, 2, "Citylink TV - plan April 2026");
  c.set(2, 2, "Only start times; cells in red: show not available that day.");
  const int header = 4;
  const char* headers[] = {"", "Shows", "Start", "Weekdays", "Class", "CPP coef", "TRP coef", "Price factor"};
  for (int col = 2; col <= 8; ++col) {
    c.set(header, col, headers[col - 1]);
    sheet.fill(header, col, header_blue);
  }
  c.set(header, count_col, "Spots").set(header, grp_col, "GRPs");
  day_header_cells(sheet, header);
  sheet.column_widths[2] = 22;

  int row = header + 1;
  for (std::size_t i = 0; i < citylink_shows.size(); ++i) {
    const DemoShow& show = citylink_shows[i];
    c.set(row, 2, show.name);
    c.set(row, 3, TimeOfDay{std::chrono::hours(hour_of(show.start)) + std::chrono::minutes(minute_of(show.start))});
    const int picked = preselect(sheet, row, show, preselections);
    show_cells(sheet, row, show, true, picked);
    avoid(sheet, row, show, avoided);
    total_count += picked;
    total_grps += picked * show.grp;
    ++row;
    if (i == 9) {
      c.set(row, 2, "Summer Special (from June)").set(row, 5, "NPT");
      sheet.hide_row(row);
      ++row;
    }
  }
  // Row `row` stays empty: it ends the block of shows.
  total_row_number = row + 1;
  total_row(sheet, total_row_number, header + 1, row - 1, total_count, total_grps);
  return sheet;
}

PlanSheetSpec summary_sheet(int nova_total, double nova_count, double nova_grps, int city_total, double city_count,
                            double city_grps) {
  PlanSheetSpec sheet;
  sheet.name = "Summary";
  SheetCells& c = sheet.cells;
  c.set(1, 1, "Spring launch - TV plan April 2026");
  c.set(3, 1, "Sheet").set(3, 2, "Spots").set(3, 3, "GRPs");
  c.set(4, 1, "Nova");
  c.set_formula(4, 2, "=Nova!" + column_letters(count_col) + std::to_string(nova_total), nova_count);
  c.set_formula(4, 3, "=Nova!" + column_letters(grp_col) + std::to_string(nova_total), nova_grps);
  c.set(5, 1, "Citylink");
  c.set_formula(5, 2, "=Citylink!" + column_letters(count_col) + std::to_string(city_total), city_count);
  c.set_formula(5, 3, "=Citylink!" + column_letters(grp_col) + std::to_string(city_total), city_grps);
  c.set(6, 1, "All");
  c.set_formula(6, 2, "=B4+B5", nova_count + city_count);
  c.set_formula(6, 3, "=C4+C5", nova_grps + city_grps);
  sheet.column_widths[1] = 34;
  return sheet;
}

SheetCells demo_brief() {
  SheetCells c;
  c.set(1, 2, "Advertiser").set(1, 3, "Greenleaf Foods");
  c.set(2, 2, "Brand").set(2, 3, "Greenleaf Crunch");
  c.set(3, 2, "Campaign").set(3, 3, "Spring launch 2026");
  c.set(4, 2, "Start date").set(4, 3, date_time(year, month, 1));
  c.set(5, 2, "End date").set(5, 3, date_time(year, month, 30));
  c.set(6, 2, "Budget EUR").set(6, 3, std::int64_t{62000});
  c.set(7, 2, "Exchange rate").set(7, 3, 1.0);
  c.set(8, 2, "Spot").set(8, 3, "Length").set(8, 4, "Share").set(8, 5, "From").set(8, 6, "To");
  c.set(9, 2, "Launch film").set(9, 3, std::int64_t{30}).set(9, 4, 0.5);
  c.set(9, 5, date_time(year, month, 1)).set(9, 6, date_time(year, month, 30));
  c.set(10, 2, "Product cut").set(10, 3, std::int64_t{20}).set(10, 4, 0.3);
  c.set(10, 5, date_time(year, month, 6)).set(10, 6, date_time(year, month, 26));
  c.set(11, 2, "Reminder").set(11, 3, std::int64_t{10}).set(11, 4, 0.2);
  c.set(11, 5, date_time(year, month, 13)).set(11, 6, date_time(year, month, 30));

  const int header = 13;
  const char* columns[] = {"TV channel", "CPP EUR",  "Budget EUR", "Share",      "Seasonal", "Pcoef",      "GRP",
                           "SOV",        "Affinity", "TRP",        "Pause from", "Pause to", "Length rule"};
  for (int i = 0; i < 13; ++i) c.set(header, 2 + i, columns[i]);
  struct Channel {
    const char* name;
    double cpp;
    std::int64_t budget;
    double share;
    double scoef;
    std::optional<std::int64_t> grp;
    double aff;
    bool pause;
    double tvc;
  };
  const Channel channels[] = {
      {"Nova One", 120, 30000, 0.48, 1.1, 250, 0.9, false, 1},
      {"Nova Two", 95, 18000, 0.29, 1.05, std::nullopt, 0.85, false, 1},
      {"Citylink TV", 80, 14000, 0.23, 1.0, std::nullopt, 0.9, true, 0.7},
  };
  int row = header + 1;
  for (const Channel& ch : channels) {
    c.set(row, 2, ch.name).set(row, 3, ch.cpp).set(row, 4, ch.budget).set(row, 5, ch.share);
    c.set(row, 6, ch.scoef).set(row, 7, std::int64_t{1});
    if (ch.grp) c.set(row, 8, *ch.grp);
    c.set(row, 9, 0.3).set(row, 10, ch.aff);
    if (ch.pause) c.set(row, 12, date_time(year, month, 18)).set(row, 13, date_time(year, month, 19, 23, 59));
    c.set(row, 14, ch.tvc);
    ++row;
  }
  c.set(row, 2, "Total");
  const int day_part = row + 2;
  c.set(day_part, 2, "Day part").set(day_part, 5, "ISO week");
  c.set(day_part + 1, 2, "PT share").set(day_part + 1, 3, 0.35);
  const std::pair<int, double> weeks[] = {{14, 15}, {15, 25}, {16, 25}, {17, 20}, {18, 15}};
  for (int i = 0; i < 5; ++i) {
    c.set(day_part, 6 + i, std::int64_t{weeks[i].first});
    c.set(day_part + 1, 6 + i, weeks[i].second);
  }
  c.set(day_part + 3, 2, "Max same show in 3 days").set(day_part + 3, 3, std::int64_t{2});
  return c;
}

SheetCells demo_buying() {
  SheetCells c;
  c.set(1, 1, "TV").set(2, 1, "NPT").set(3, 1, "PT");
  for (int m = 1; m <= 12; ++m) c.set(m + 3, 1, "SCOEF" + std::to_string(m));
  const double nova_scoefs[] = {0.8, 0.85, 0.95, 1.0, 1.05, 0.9, 0.7, 0.75, 1.0, 1.1, 1.15, 1.2};
  const double metro_scoefs[] = {0.85, 0.9, 0.95, 1.0, 1.0, 0.9, 0.75, 0.8, 1.0, 1.05, 1.1, 1.15};
  c.set(1, 2, "Nova Media").set(2, 2, 70.0).set(3, 2, 92.0);
  c.set(1, 3, "Metro Broadcasting").set(2, 3, 52.0).set(3, 3, 68.0);
  for (int m = 1; m <= 12; ++m) c.set(m + 3, 2, nova_scoefs[m - 1]).set(m + 3, 3, metro_scoefs[m - 1]);
  return c;
}

Json demo_config() {
  Json config = Json::object();
  Json brief = testing::brief_layout();
  brief["spot_labels"] = {"A", "B", "C", "D", "E", "F"};
  config["brief"] = brief;
  config["tv_groups"] = {{"novamedia", {"novaone", "novatwo"}}, {"metrobroadcasting", {"citylinktv"}}};
  config["tv_sheet_mappings"] = {{"novaone", "Nova"}, {"novatwo", "Nova"}, {"citylinktv", "Citylink"}};
  config["sheet_plan_mappings"] = {{"nova", "nova_plan"}, {"citylink", "citylink_plan"}};
  config["nova_plan"] = {{"col_tv", 1},
                         {"col_show", 2},
                         {"col_time_int", 3},
                         {"time_format", "%H:%M"},
                         {"col_allowed_days", 4},
                         {"col_pt", 5},
                         {"col_header_cpp_coef", "GRP"},
                         {"col_header_cpp_target_coef", "TRP"},
                         {"col_header_k2_coef", "Price factor"},
                         {"col_header_k3_coef", "K3"},
                         {"col_plan_start", first_day_col},
                         {"color_to_avoid", "FFFF0000"}};
  config["citylink_plan"] = {{"row_show_header", "Shows"},
                             {"col_show", 2},
                             {"col_time_int", 3},
                             {"only_start_time", true},
                             {"col_allowed_days", 4},
                             {"col_pt", 5},
                             {"col_header_cpp_coef", "CPP coef"},
                             {"col_header_k2_coef", "Price factor"},
                             {"col_plan_start", first_day_col},
                             {"color_to_avoid", "FFFF0000"}};
  return config;
}

}  // namespace

DemoCampaign demo_campaign() {
  DemoCampaign campaign;
  campaign.config = demo_config();
  campaign.brief = demo_brief();
  campaign.buying = demo_buying();
  double nova_count = 0, nova_grps = 0, city_count = 0, city_grps = 0;
  int nova_total = 0, city_total = 0;
  PlanSheetSpec nova = nova_sheet(nova_count, nova_grps, nova_total);
  PlanSheetSpec city = citylink_sheet(city_count, city_grps, city_total);
  campaign.plan = {summary_sheet(nova_total, nova_count, nova_grps, city_total, city_count, city_grps), nova, city};
  return campaign;
}

void write_demo_brief(const SheetCells& cells, const std::filesystem::path& file) {
  PlanSheetSpec brief;
  brief.name = "Brief";
  brief.cells = cells;
  brief.date_format = "yyyy-mm-dd";
  brief.column_widths = {{2, 24}, {3, 18}, {4, 12}, {5, 12}, {6, 12}};
  testing::write_plan_xlsx(file, {brief});
}

void write_demo(const DemoCampaign& campaign, const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "config.json") << campaign.config.dump(2) << '\n';
  write_demo_brief(campaign.brief, dir / "brief.xlsx");
  PlanSheetSpec buying;
  buying.name = "Buying conditions";
  buying.cells = campaign.buying;
  buying.column_widths = {{2, 14}, {3, 20}};
  testing::write_plan_xlsx(dir / "buying_conditions.xlsx", {buying});
  testing::write_plan_xlsx(dir / "plan.xlsx", campaign.plan, 0);
}

}  // namespace spotplan::demo
