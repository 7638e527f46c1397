#include "support/plan_fixtures.h"

#include <xlsxwriter.h>

#include "support/lxw_datetime.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>

namespace spotplan::testing {
namespace {

void check(lxw_error error, const char* what) {
  if (error != LXW_NO_ERROR) throw std::runtime_error(std::string(what) + ": " + lxw_strerror(error));
}

enum class NumberStyle { plain, date_time, time_of_day };

// One format per combination of number style and fill, created on first use.
class FormatCache {
 public:
  explicit FormatCache(lxw_workbook* wb) : wb_(wb) {}
  void set_date_format(std::string format) { date_format_ = std::move(format); }
  lxw_format* get(NumberStyle style, std::optional<std::uint32_t> fill) {
    if (style == NumberStyle::plain && !fill) return nullptr;
    const auto key = std::make_tuple(static_cast<int>(style), fill.has_value(), fill.value_or(0),
                                     style == NumberStyle::date_time ? date_format_ : std::string());
    auto& format = formats_[key];
    if (format == nullptr) {
      format = workbook_add_format(wb_);
      if (style == NumberStyle::date_time) format_set_num_format(format, date_format_.c_str());
      if (style == NumberStyle::time_of_day) format_set_num_format(format, "hh:mm");
      if (fill) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, static_cast<lxw_color_t>(*fill));
      }
    }
    return format;
  }

 private:
  lxw_workbook* wb_;
  std::string date_format_;
  std::map<std::tuple<int, bool, std::uint32_t, std::string>, lxw_format*> formats_;
};

void write_cell(lxw_worksheet* ws, int row, int col, const std::variant<Value, FormulaCell>& cell,
                std::optional<std::uint32_t> fill, FormatCache& formats) {
  const auto r = static_cast<lxw_row_t>(row - 1);
  const auto c = static_cast<lxw_col_t>(col - 1);
  if (const auto* f = std::get_if<FormulaCell>(&cell)) {
    lxw_format* format = formats.get(NumberStyle::plain, fill);
    if (const auto* number = std::get_if<double>(&f->cached)) {
      check(worksheet_write_formula_num(ws, r, c, f->formula.c_str(), format, *number), "formula");
    } else {
      check(worksheet_write_formula_str(ws, r, c, f->formula.c_str(), format, std::get<std::string>(f->cached).c_str()),
            "formula");
    }
    return;
  }
  const Value& v = std::get<Value>(cell);
  if (const auto* whole = std::get_if<std::int64_t>(&v)) {
    check(worksheet_write_number(ws, r, c, static_cast<double>(*whole), formats.get(NumberStyle::plain, fill)),
          "number");
  } else if (const auto* real = std::get_if<double>(&v)) {
    check(worksheet_write_number(ws, r, c, *real, formats.get(NumberStyle::plain, fill)), "number");
  } else if (const auto* text = std::get_if<std::string>(&v)) {
    check(worksheet_write_string(ws, r, c, text->c_str(), formats.get(NumberStyle::plain, fill)), "text");
  } else if (const auto* dt = std::get_if<DateTime>(&v)) {
    lxw_datetime when = to_lxw(*dt);
    check(worksheet_write_datetime(ws, r, c, &when, formats.get(NumberStyle::date_time, fill)), "date-time");
  } else if (const auto* t = std::get_if<TimeOfDay>(&v)) {
    const double day_fraction = std::chrono::duration<double>(t->since_midnight).count() / 86400.0;
    check(worksheet_write_number(ws, r, c, day_fraction, formats.get(NumberStyle::time_of_day, fill)), "time");
  } else if (fill) {
    check(worksheet_write_blank(ws, r, c, formats.get(NumberStyle::plain, fill)), "blank");
  }
}

}  // namespace

std::string column_letters(int col) {
  std::string letters;
  for (int c = col; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters;
}

void write_plan_xlsx(const std::filesystem::path& path, const std::vector<PlanSheetSpec>& sheets, std::size_t active) {
  lxw_workbook* wb = workbook_new(path.string().c_str());
  if (wb == nullptr) throw std::runtime_error("cannot create " + path.string());
  // A fixed creation time keeps the generated files the same from one build to the next.
  lxw_doc_properties properties{};
  properties.created = 1767225600;  // 2026-01-01 00:00:00 UTC
  check(workbook_set_properties(wb, &properties), "document properties");
  FormatCache formats(wb);
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const PlanSheetSpec& sheet = sheets[i];
    formats.set_date_format(sheet.date_format);
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.name.c_str());
    if (ws == nullptr) {
      workbook_close(wb);
      throw std::runtime_error("cannot add sheet " + sheet.name);
    }
    for (const auto& [col, width] : sheet.column_widths) {
      const auto c = static_cast<lxw_col_t>(col - 1);
      check(worksheet_set_column(ws, c, c, width, nullptr), "column width");
    }
    for (const int row : sheet.hidden_rows) {
      lxw_row_col_options options{};
      options.hidden = 1;
      check(worksheet_set_row_opt(ws, static_cast<lxw_row_t>(row - 1), LXW_DEF_ROW_HEIGHT, nullptr, &options),
            "hidden row");
    }
    for (const auto& [place, cell] : sheet.cells.cells()) {
      const auto fill = sheet.fills.find(place);
      write_cell(ws, place.first, place.second, cell,
                 fill == sheet.fills.end() ? std::nullopt : std::optional<std::uint32_t>(fill->second), formats);
    }
    for (const auto& [place, rgb] : sheet.fills) {
      if (sheet.cells.cells().count(place) == 0) write_cell(ws, place.first, place.second, Value{}, rgb, formats);
    }
    if (i == active) worksheet_activate(ws);
  }
  check(workbook_close(wb), "saving the workbook");
}

}  // namespace spotplan::testing
