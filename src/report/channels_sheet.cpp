// The sheet of channels: one row per channel handed to the solver, its figures against
// the brief's, and a total row of formulas.
#include <fmt/format.h>

#include <functional>
#include <optional>

#include "inputs/text.h"
#include "report/report_book.h"
#include "report/report_workbook.h"

namespace spotplan::report_book {
namespace {

// A column's cell for one channel.
using FigureOf = std::function<Cell(const PlanFigures&)>;

// How the total row sums a column up: not at all, by SUM, or as the ratio of two summed
// columns, named by their headers.
struct Total {
  enum class Way { none, sum, ratio } way = Way::none;
  std::string numerator;
  std::string denominator;
};

// The header, width and group start of the sheet's column, then how its cells show, what
// they hold and how the total row sums them. (Held apart rather than as a SheetColumn:
// GCC 12 warns of uninitialised strings in nested lists of that.)
struct Column {
  std::string header;
  double width;
  bool starts_group;
  Kind kind;
  FigureOf value;
  Total total;
};

Cell maybe(std::optional<double> value) { return value ? Cell(*value) : Cell(); }
Cell flag(bool value) { return Cell(yes_no(value)); }

const Total sum{Total::Way::sum, {}, {}};
Total ratio(std::string numerator, std::string denominator) {
  return {Total::Way::ratio, std::move(numerator), std::move(denominator)};
}

// The columns in their order, in groups that a printed page keeps together: the verdict,
// what the plan delivers, the rules it keeps, and the money.
std::vector<Column> channel_columns(const BriefInfo& brief) {
  std::vector<Column> columns = {
      {"Channel", 12, false, Kind::text, [](const PlanFigures& f) { return Cell(f.name); }, {}},
      {"Key", 10, true, Kind::text, [](const PlanFigures& f) { return Cell(f.tv); }, {}},
      {"Status", 15, false, Kind::text, [](const PlanFigures& f) { return Cell(f.status_name); }, {}},
      {"Rules", 10, false, Kind::text, [](const PlanFigures& f) { return Cell(rules_text(f)); }, {}},
      {"Marks", 14, false, Kind::text, [](const PlanFigures& f) { return Cell(marks_text(f)); }, {}},
      {"PT share off (pts)",
       8,
       false,
       Kind::points,
       [](const PlanFigures& f) {
         const auto off = pt_share_off(f);
         return off ? Cell(rounded_points(*off)) : Cell();
       },
       {}},
      {"Largest week lag (pts)",
       8,
       false,
       Kind::points,
       [](const PlanFigures& f) {
         const auto lag = largest_week_shortfall(f);
         return lag ? Cell(rounded_points(lag->points)) : Cell();
       },
       {}},
      {"Lagging week",
       8,
       false,
       Kind::count,
       [](const PlanFigures& f) {
         const auto lag = largest_week_shortfall(f);
         return lag && lag->points < 0.0 ? Cell(static_cast<double>(lag->week)) : Cell();
       },
       {}},
      {"Daily diff", 7, false, Kind::count, [](const PlanFigures& f) { return number(f.daily_diff); }, {}},
      {"Airings", 8, true, Kind::count, [](const PlanFigures& f) { return number(f.airings); }, sum},
  };
  for (std::size_t k = 0; k < brief.spots_info.size(); ++k) {
    columns.push_back({"Airings " + brief.spots_info[k].lab, 8, false, Kind::count,
                       [k](const PlanFigures& f) { return number(f.spot_airings[k]); }, sum});
  }
  const std::vector<Column> figures = {
      {"Preselected airings", 8, false, Kind::count, [](const PlanFigures& f) { return number(f.preselected); }, sum},
      {"GRPs", 9, false, Kind::grps, [](const PlanFigures& f) { return number(f.grps); }, sum},
      {"PT GRPs", 9, false, Kind::grps, [](const PlanFigures& f) { return number(f.pt_grps); }, sum},
      {"NPT GRPs", 9, false, Kind::grps, [](const PlanFigures& f) { return number(npt_grps(f)); }, sum},
      {"TRPs", 9, false, Kind::grps, [](const PlanFigures& f) { return number(f.trps); }, sum},
      {"PT TRPs", 9, false, Kind::grps, [](const PlanFigures& f) { return number(f.pt_trps); }, sum},
      {"NPT TRPs", 9, false, Kind::grps, [](const PlanFigures& f) { return number(npt_trps(f)); }, sum},
      {"PT share", 8, false, Kind::share, [](const PlanFigures& f) { return maybe(pt_share(f)); },
       ratio("PT GRPs", "GRPs")},
      {"PT share target", 8, false, Kind::share, [](const PlanFigures& f) { return number(f.pt_share_target); }, {}},
      {"Affinity", 8, true, Kind::ratio, [](const PlanFigures& f) { return maybe(affinity(f)); },
       ratio("TRPs", "GRPs")},
      {"Affinity target", 8, false, Kind::ratio, [](const PlanFigures& f) { return number(f.target_aff); }, {}},
      {"Affinity met", 8, false, Kind::flag, [](const PlanFigures& f) { return flag(affinity_met(f)); }, {}},
      {"GRP target", 9, false, Kind::grps, [](const PlanFigures& f) { return maybe(f.target_grp); }, {}},
      {"GRPs of target",
       8,
       false,
       Kind::share,
       [](const PlanFigures& f) { return f.target_grp && *f.target_grp > 0.0 ? Cell(f.grps / *f.target_grp) : Cell(); },
       {}},
      {"GRP target met (95 %)",
       10,
       false,
       Kind::flag,
       [](const PlanFigures& f) {
         const std::optional<bool> met = grp_target_met(f);
         return met ? flag(*met) : Cell();
       },
       {}},
      {"Spot caps kept (102 %)",
       9,
       false,
       Kind::flag,
       [](const PlanFigures& f) { return flag(spot_caps_kept(f)); },
       {}},
      {"Week caps kept (120 %)",
       9,
       false,
       Kind::flag,
       [](const PlanFigures& f) { return flag(week_caps_kept(f)); },
       {}},
      {"Client budget", 11, true, Kind::money, [](const PlanFigures& f) { return number(f.client_budget); }, sum},
      {"Selling floor (98 %)", 11, false, Kind::money, [](const PlanFigures& f) { return number(budget_low(f)); }, sum},
      {"Selling ceiling (102 %)", 11, false, Kind::money, [](const PlanFigures& f) { return number(budget_high(f)); },
       sum},
      {"Selling value", 11, false, Kind::money, [](const PlanFigures& f) { return number(f.selling_value); }, sum},
      {"Selling of budget", 8, false, Kind::share,
       [](const PlanFigures& f) { return number(f.selling_value / f.client_budget); },
       ratio("Selling value", "Client budget")},
      {"In budget window", 8, false, Kind::flag, [](const PlanFigures& f) { return flag(in_budget_window(f)); }, {}},
      {"Buying cost", 11, false, Kind::money, [](const PlanFigures& f) { return number(f.buying_cost); }, sum},
      {"Margin", 11, false, Kind::money, [](const PlanFigures& f) { return number(margin(f)); }, sum},
      {"Margin of selling", 8, false, Kind::share,
       [](const PlanFigures& f) { return f.selling_value == 0.0 ? Cell() : Cell(margin(f) / f.selling_value); },
       ratio("Margin", "Selling value")},
  };
  columns.insert(columns.end(), figures.begin(), figures.end());
  return columns;
}

std::vector<SheetColumn> layout_of(const std::vector<Column>& columns) {
  std::vector<SheetColumn> layout;
  for (const Column& column : columns) layout.push_back({column.header, column.width, column.starts_group});
  return layout;
}

// The sums the total row shows, computed here too so that the file holds their values
// for readers that do not calculate.
double column_sum(const std::vector<Column>& columns, lxw_col_t col, const std::vector<PlanFigures>& channels) {
  double total = 0.0;
  for (const PlanFigures& f : channels) {
    if (!f.has_plan) continue;
    const Cell cell = columns[col].value(f);
    if (const auto* value = std::get_if<double>(&cell)) total += *value;
  }
  return total;
}

void write_total_row(Book& book, lxw_worksheet* ws, const std::vector<Column>& columns, lxw_row_t row,
                     const std::vector<PlanFigures>& channels) {
  const lxw_row_t first = first_data_row;
  const lxw_row_t last = row - 1;
  const std::vector<SheetColumn> layout = layout_of(columns);
  write_cell(ws, row, 0, std::string("Total"), book.formats.totals[static_cast<int>(Kind::text)]);
  for (std::size_t c = 1; c < columns.size(); ++c) {
    const auto col = static_cast<lxw_col_t>(c);
    const Column& column = columns[c];
    lxw_format* format = book.formats.totals[static_cast<int>(column.kind)];
    std::string formula;
    double result = 0.0;
    if (column.total.way == Total::Way::sum) {
      formula = fmt::format("=SUM({}:{})", cell_ref(first, col), cell_ref(last, col));
      result = column_sum(columns, col, channels);
    } else if (column.total.way == Total::Way::ratio) {
      const lxw_col_t num = column_of(layout, column.total.numerator);
      const lxw_col_t den = column_of(layout, column.total.denominator);
      const double denominator = column_sum(columns, den, channels);
      if (denominator == 0.0) continue;
      formula = fmt::format("={}/{}", cell_ref(row, num), cell_ref(row, den));
      result = column_sum(columns, num, channels) / denominator;
    } else {
      check(worksheet_write_blank(ws, row, col, format), "cannot write " + cell_ref(row, col));
      continue;
    }
    check(worksheet_write_formula_num(ws, row, col, formula.c_str(), format, result),
          "cannot write " + cell_ref(row, col));
  }
}

}  // namespace

ChannelRows write_channels_sheet(Book& book, const BriefInfo& brief, const std::vector<PlanFigures>& channels) {
  lxw_worksheet* ws = add_sheet(book, channels_sheet_name);
  const std::vector<Column> columns = channel_columns(brief);
  std::vector<std::string> names;
  for (const PlanFigures& f : channels) names.push_back(f.name);
  std::vector<std::string> keys;
  for (const PlanFigures& f : channels) keys.push_back(f.tv);
  std::vector<SheetColumn> layout = layout_of(columns);
  layout[0].width = name_width(names, layout[0].width);
  layout[1].width = name_width(keys, layout[1].width);
  lay_out_table(book, ws, layout, 1);

  lxw_row_t row = first_data_row;
  for (const PlanFigures& f : channels) {
    // A channel without a plan shows its names and status and no figures.
    const std::size_t shown = f.has_plan ? columns.size() : 3;
    for (std::size_t c = 0; c < shown; ++c) {
      write_cell(ws, row, static_cast<lxw_col_t>(c), columns[c].value(f),
                 book.formats.cells[static_cast<int>(columns[c].kind)]);
    }
    ++row;
  }
  ChannelRows rows;
  rows.count = channels.size();
  rows.last = row == first_data_row ? first_data_row : row - 1;
  rows.buying_cost_col = column_of(layout, "Buying cost");
  rows.selling_value_col = column_of(layout, "Selling value");
  rows.client_budget_col = column_of(layout, "Client budget");
  if (!channels.empty()) write_total_row(book, ws, columns, row, channels);
  return rows;
}

}  // namespace spotplan::report_book
