// The sheet of weeks: for every planned channel and every ISO week of the brief, what the
// week buys, spot by spot, and what it sells for against its share of the budget and its
// cap.
#include <functional>

#include "report/report_book.h"
#include "report/report_workbook.h"

namespace spotplan::report_book {
namespace {

using WeekFigureOf = std::function<Cell(const PlanFigures&, const WeekFigures&)>;

struct WeekColumn {
  SheetColumn layout;
  Kind kind;
  WeekFigureOf value;
};

std::vector<WeekColumn> week_columns(const BriefInfo& brief) {
  const auto& spots = brief.spots_info;
  std::vector<WeekColumn> columns = {
      {{"Channel", 12}, Kind::text, [](const PlanFigures& f, const WeekFigures&) { return Cell(f.name); }},
      {{"ISO week", 6},
       Kind::count,
       [](const PlanFigures&, const WeekFigures& w) { return number(static_cast<double>(w.week)); }},
      {{"Days", 6, true}, Kind::count, [](const PlanFigures&, const WeekFigures& w) { return number(w.days); }},
      {{"Airings", 8}, Kind::count, [](const PlanFigures&, const WeekFigures& w) { return number(w.airings); }},
  };
  for (std::size_t k = 0; k < spots.size(); ++k) {
    columns.push_back({{"Airings " + spots[k].lab, 8}, Kind::count, [k](const PlanFigures&, const WeekFigures& w) {
                         return number(w.spot_airings[k]);
                       }});
  }
  columns.push_back(
      {{"GRPs", 9, true}, Kind::grps, [](const PlanFigures&, const WeekFigures& w) { return number(w.grps); }});
  for (std::size_t k = 0; k < spots.size(); ++k) {
    columns.push_back({{"GRPs " + spots[k].lab, 9}, Kind::grps, [k](const PlanFigures&, const WeekFigures& w) {
                         return number(w.spot_grps[k]);
                       }});
  }
  const std::vector<WeekColumn> money = {
      {{"Buying cost", 11, true},
       Kind::money,
       [](const PlanFigures&, const WeekFigures& w) { return number(w.buying_cost); }},
      {{"Selling value", 11},
       Kind::money,
       [](const PlanFigures&, const WeekFigures& w) { return number(w.selling_value); }},
      {{"Planned share", 8},
       Kind::share,
       [](const PlanFigures& f, const WeekFigures& w) { return number(planned_share(f, w)); }},
      {{"Brief share", 8}, Kind::share, [](const PlanFigures&, const WeekFigures& w) { return number(w.brief_share); }},
      {{"Share off (pts)", 8},
       Kind::points,
       [](const PlanFigures& f, const WeekFigures& w) { return number(rounded_points(week_share_off(f, w))); }},
      {{"Week budget", 11}, Kind::money, [](const PlanFigures&, const WeekFigures& w) { return number(w.budget); }},
      {{"Week cap (120 %)", 11}, Kind::money, [](const PlanFigures&, const WeekFigures& w) { return number(w.cap); }},
      {{"Under cap", 7},
       Kind::flag,
       [](const PlanFigures&, const WeekFigures& w) { return Cell(yes_no(under_cap(w))); }},
  };
  columns.insert(columns.end(), money.begin(), money.end());
  return columns;
}

}  // namespace

std::vector<WeekRows> write_weeks_sheet(Book& book, const BriefInfo& brief, const std::vector<PlanFigures>& channels) {
  lxw_worksheet* ws = add_sheet(book, weeks_sheet_name);
  const std::vector<WeekColumn> columns = week_columns(brief);
  std::vector<SheetColumn> layout;
  for (const WeekColumn& column : columns) layout.push_back(column.layout);
  std::vector<std::string> names;
  for (const PlanFigures& f : channels) names.push_back(f.name);
  layout[0].width = name_width(names, layout[0].width);
  // The channel and the week name every printed row.
  lay_out_table(book, ws, layout, 2);

  const lxw_col_t week_col = column_of(layout, "ISO week");
  const lxw_col_t planned_col = column_of(layout, "Planned share");
  const lxw_col_t brief_col = column_of(layout, "Brief share");
  std::vector<WeekRows> rows;
  lxw_row_t row = first_data_row;
  for (const PlanFigures& f : channels) {
    if (!f.has_plan || f.weeks.empty()) continue;
    rows.push_back({f.name, row, row + static_cast<lxw_row_t>(f.weeks.size()) - 1, week_col, planned_col, brief_col});
    for (const WeekFigures& w : f.weeks) {
      for (std::size_t c = 0; c < columns.size(); ++c) {
        write_cell(ws, row, static_cast<lxw_col_t>(c), columns[c].value(f, w),
                   book.formats.cells[static_cast<int>(columns[c].kind)]);
      }
      ++row;
    }
  }
  return rows;
}

}  // namespace spotplan::report_book
