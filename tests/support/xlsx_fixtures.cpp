#include "support/xlsx_fixtures.h"

#include <xlsxwriter.h>

#include <chrono>
#include <stdexcept>

#include "support/lxw_datetime.h"

namespace spotplan::testing {

SheetCells& SheetCells::set(int row, int col, Value value) {
  cells_[{row, col}] = std::move(value);
  return *this;
}

SheetCells& SheetCells::set_formula(int row, int col, std::string formula, Value cached) {
  if (!is_number(cached) && !is_text(cached)) throw std::invalid_argument("a formula caches a number or a text");
  cells_[{row, col}] = FormulaCell{std::move(formula), std::move(cached)};
  return *this;
}

SheetCells& SheetCells::clear(int row, int col) {
  cells_.erase({row, col});
  return *this;
}

namespace {

Value value_of(const std::variant<Value, FormulaCell>& cell) {
  if (const auto* value = std::get_if<Value>(&cell)) return *value;
  return std::get<FormulaCell>(cell).cached;
}

void check(lxw_error error, const char* what) {
  if (error != LXW_NO_ERROR) throw std::runtime_error(std::string(what) + ": " + lxw_strerror(error));
}

struct Formats {
  lxw_format* date_time;
  lxw_format* time_of_day;
};

void write_cell(lxw_worksheet* ws, int row, int col, const std::variant<Value, FormulaCell>& cell,
                const Formats& formats) {
  const auto r = static_cast<lxw_row_t>(row - 1);
  const auto c = static_cast<lxw_col_t>(col - 1);
  if (const auto* f = std::get_if<FormulaCell>(&cell)) {
    if (is_number(f->cached)) {
      check(worksheet_write_formula_num(ws, r, c, f->formula.c_str(), nullptr, number_of(f->cached)), "formula");
    } else {
      const auto& text = std::get<std::string>(f->cached);
      check(worksheet_write_formula_str(ws, r, c, f->formula.c_str(), nullptr, text.c_str()), "formula");
    }
    return;
  }
  const Value& v = std::get<Value>(cell);
  if (const auto* whole = std::get_if<std::int64_t>(&v)) {
    check(worksheet_write_number(ws, r, c, static_cast<double>(*whole), nullptr), "number");
  } else if (const auto* real = std::get_if<double>(&v)) {
    check(worksheet_write_number(ws, r, c, *real, nullptr), "number");
  } else if (const auto* text = std::get_if<std::string>(&v)) {
    check(worksheet_write_string(ws, r, c, text->c_str(), nullptr), "text");
  } else if (const auto* dt = std::get_if<DateTime>(&v)) {
    lxw_datetime when = to_lxw(*dt);
    check(worksheet_write_datetime(ws, r, c, &when, formats.date_time), "date-time");
  } else if (const auto* t = std::get_if<TimeOfDay>(&v)) {
    const double day_fraction = std::chrono::duration<double>(t->since_midnight).count() / 86400.0;
    check(worksheet_write_number(ws, r, c, day_fraction, formats.time_of_day), "time");
  }
}

}  // namespace

Value SheetCells::at(int row, int col) const {
  const auto it = cells_.find({row, col});
  return it == cells_.end() ? Value{} : value_of(it->second);
}

MemorySheet SheetCells::to_memory(std::string file_name, std::string sheet_name) const {
  MemorySheet sheet(std::move(sheet_name), std::move(file_name));
  for (const auto& [place, cell] : cells_) {
    sheet.set(place.first, place.second, value_of(cell));
    if (std::holds_alternative<FormulaCell>(cell)) sheet.formula(place.first, place.second);
  }
  return sheet;
}

void write_xlsx(const std::filesystem::path& path, const std::vector<SheetSpec>& sheets, std::size_t active) {
  lxw_workbook* wb = workbook_new(path.string().c_str());
  if (wb == nullptr) throw std::runtime_error("cannot create " + path.string());
  Formats formats{workbook_add_format(wb), workbook_add_format(wb)};
  format_set_num_format(formats.date_time, "yyyy-mm-dd hh:mm");
  format_set_num_format(formats.time_of_day, "hh:mm");
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheets[i].name.c_str());
    if (ws == nullptr) {
      workbook_close(wb);
      throw std::runtime_error("cannot add sheet " + sheets[i].name);
    }
    for (const auto& [place, cell] : sheets[i].cells.cells()) write_cell(ws, place.first, place.second, cell, formats);
    if (i == active) worksheet_activate(ws);
  }
  check(workbook_close(wb), "saving the workbook");
}

DateTime date_time(int year, unsigned month, unsigned day, int hour, int minute) {
  return DateTime{date_of(year, month, day) + std::chrono::hours(hour) + std::chrono::minutes(minute)};
}

Date date_of(int year, unsigned month, unsigned day) {
  return Date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
}

BriefRows brief_rows(const BriefShape& shape) {
  BriefRows rows;
  rows.header = rows.first_spot + shape.spots + 1;
  rows.first_channel = rows.header + 1;
  rows.end = rows.first_channel + shape.channels;
  rows.day_part = rows.end + 2;
  rows.params = rows.day_part + 3;
  return rows;
}

Json brief_layout() {
  return Json{
      {"advertiser_name_row", 1},
      {"advertiser_name_col", 3},
      {"brand_name_row", 2},
      {"brand_name_col", 3},
      {"campaign_name_row", 3},
      {"campaign_name_col", 3},
      {"start_date_row", 4},
      {"start_date_col", 3},
      {"end_date_row", 5},
      {"end_date_col", 3},
      {"budget_eur_row", 6},
      {"budget_eur_col", 3},
      {"exch_rate_row", 7},
      {"exch_rate_col", 3},
      {"spots_info_row_start", 9},
      {"spots_info_name_col", 2},
      {"spot_labels", {"A", "B", "C", "D", "E", "F"}},
      {"spots_info_duration_col", 3},
      {"spots_info_share_col", 4},
      {"spots_info_start_date_col", 5},
      {"spots_info_end_date_col", 6},
      {"tv_info_name_col", 2},
      {"tv_info_name_row_header", "TV channel"},
      {"tv_info_name_row_end", "Total"},
      {"tv_info_cpp_selling_eur_col", 3},
      {"tv_info_budget_eur_col", 4},
      {"tv_info_share_col", 5},
      {"tv_info_scoef_selling_col", 6},
      {"tv_info_pcoef_col", 7},
      {"tv_info_grp_col", 8},
      {"tv_info_sov_col", 9},
      {"tv_info_aff_col", 10},
      {"tv_info_trp_col", 11},
      {"tv_info_pause_start_date_col", 12},
      {"tv_info_pause_end_date_col", 13},
      {"tv_info_tvc_scaling_col", 14},
      {"day_part_col", 2},
      {"day_part_row_header", "Day part"},
      {"weekly_grp_budgets_col", 5},
      {"tv_show_params_col", 2},
      {"tv_show_param_max_spots_in_3_days", "Max same show in 3 days"},
  };
}

int brief_col(const std::string& key) { return brief_layout().at(key).get<int>(); }

SheetCells brief_cells(const BriefShape& shape) {
  const BriefRows rows = brief_rows(shape);
  const auto col = brief_col;
  SheetCells c;
  c.set(1, 2, "Client").set(1, 3, "Acme");
  c.set(2, 2, "Brand").set(2, 3, "Fizz");
  c.set(3, 2, "Campaign").set(3, 3, "Spring");
  c.set(4, 2, "Start").set(4, 3, date_time(2024, 5, 6));
  c.set(5, 2, "End").set(5, 3, date_time(2024, 5, 26));
  c.set(6, 2, "Budget").set(6, 3, std::int64_t{100000});
  c.set(7, 2, "Exchange rate").set(7, 3, 1.08);
  c.set(8, 2, "Spot").set(8, 3, "Duration");
  for (int i = 0; i < shape.spots; ++i) {
    const int row = rows.first_spot + i;
    c.set(row, col("spots_info_name_col"), "Spot " + std::to_string(i + 1));
    c.set(row, col("spots_info_duration_col"), std::int64_t{i % 2 == 1 ? 20 : 30});
    c.set(row, col("spots_info_share_col"), 1.0 / shape.spots);
    c.set(row, col("spots_info_start_date_col"), date_time(2024, 5, 6));
    c.set(row, col("spots_info_end_date_col"), date_time(2024, 5, 26));
  }
  c.set(rows.header, col("tv_info_name_col"), "TV channel");
  c.set(rows.header, col("tv_info_cpp_selling_eur_col"), "CPP");
  for (int i = 0; i < shape.channels; ++i) {
    const int row = rows.first_channel + i;
    c.set(row, col("tv_info_name_col"), "Channel " + std::to_string(i + 1));
    c.set(row, col("tv_info_cpp_selling_eur_col"), 12.5 + i);
    c.set(row, col("tv_info_budget_eur_col"), std::int64_t{10000 * (i + 1)});
    c.set(row, col("tv_info_share_col"), 0.3);
    c.set(row, col("tv_info_scoef_selling_col"), 1.1);
    c.set(row, col("tv_info_pcoef_col"), std::int64_t{1});
    c.set(row, col("tv_info_grp_col"), std::int64_t{100 + i});
    c.set(row, col("tv_info_sov_col"), 0.2);
    c.set(row, col("tv_info_aff_col"), 1.2);
    c.set(row, col("tv_info_trp_col"), std::int64_t{120});
    c.set(row, col("tv_info_tvc_scaling_col"), 0.8);
  }
  c.set(rows.end, col("tv_info_name_col"), "Total");
  c.set(rows.day_part, col("day_part_col"), "Day part");
  c.set(rows.day_part + 1, col("day_part_col") + 1, 0.4);
  c.set(rows.day_part, col("weekly_grp_budgets_col"), "ISO week");
  static const std::int64_t budgets[] = {30, 50, 20};
  for (int i = 0; i < shape.weeks; ++i) {
    c.set(rows.day_part, col("weekly_grp_budgets_col") + 1 + i, std::int64_t{19 + i});
    c.set(rows.day_part + 1, col("weekly_grp_budgets_col") + 1 + i, i < 3 ? budgets[i] : std::int64_t{10});
  }
  c.set(rows.params, col("tv_show_params_col"), "Max same show in 3 days");
  c.set(rows.params, col("tv_show_params_col") + 1, std::int64_t{2});
  return c;
}

SheetCells buying_cells(const std::vector<GroupColumn>& groups) {
  SheetCells c;
  c.set(1, 1, "TV").set(2, 1, "NPT").set(3, 1, "PT");
  for (int month = 1; month <= 12; ++month) c.set(month + 3, 1, "SCOEF" + std::to_string(month));
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const int col = static_cast<int>(i) + 2;
    c.set(1, col, groups[i].name).set(2, col, groups[i].npt).set(3, col, groups[i].pt);
    for (int month = 1; month <= 12; ++month) c.set(month + 3, col, 1.0 + month / 100.0);
  }
  return c;
}

void write_brief_xlsx(const std::filesystem::path& path, const SheetCells& cells) {
  write_xlsx(path, {SheetSpec{"Brief", cells}});
}

void write_buying_xlsx(const std::filesystem::path& path, const SheetCells& cells) {
  write_xlsx(path, {SheetSpec{"Buying conditions", cells}});
}

Json config_with_groups(const Json& tv_groups) {
  return Json{{"brief", brief_layout()},
              {"tv_groups", tv_groups},
              {"tv_sheet_mappings", Json::object()},
              {"sheet_plan_mappings", Json::object()}};
}

}  // namespace spotplan::testing
