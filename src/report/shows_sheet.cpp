// The sheet of shows: for every planned channel, each show row of its plan sheet with what
// the plan bought there, spot by spot, the airings that the blank plan preselected apart
// from those that the planning added, and a total row per channel.
#include <fmt/format.h>

#include <functional>

#include "report/report_book.h"
#include "report/report_workbook.h"

namespace spotplan::report_book {
namespace {

using ShowFigureOf = std::function<double(const ShowFigures&)>;

// A column of figures, summed on the channel's total row.
struct ShowColumn {
  SheetColumn layout;
  Kind kind;
  ShowFigureOf value;
};

std::string class_text(const ShowFigures& show) {
  if (!show.pt) return "";
  return *show.pt ? "PT" : "NPT";
}

std::vector<ShowColumn> figure_columns(const BriefInfo& brief) {
  std::vector<ShowColumn> columns = {
      {{"Airings", 8, true}, Kind::count, [](const ShowFigures& s) { return s.airings; }},
      {{"Preselected", 8}, Kind::count, [](const ShowFigures& s) { return s.preselected; }},
      {{"Added", 8}, Kind::count, [](const ShowFigures& s) { return s.airings - s.preselected; }},
  };
  for (std::size_t k = 0; k < brief.spots_info.size(); ++k) {
    columns.push_back({{"Airings " + brief.spots_info[k].lab, 8}, Kind::count, [k](const ShowFigures& s) {
                         return s.spot_airings[k];
                       }});
  }
  columns.push_back({{"GRPs", 9, true}, Kind::grps, [](const ShowFigures& s) { return s.grps; }});
  columns.push_back({{"Buying cost", 11}, Kind::money, [](const ShowFigures& s) { return s.buying_cost; }});
  columns.push_back({{"Selling value", 11}, Kind::money, [](const ShowFigures& s) { return s.selling_value; }});
  return columns;
}

}  // namespace

void write_shows_sheet(Book& book, const BriefInfo& brief, const std::vector<PlanFigures>& channels) {
  lxw_worksheet* ws = add_sheet(book, shows_sheet_name);
  const std::vector<ShowColumn> figures = figure_columns(brief);
  std::vector<std::string> names, shows;
  for (const PlanFigures& f : channels) {
    names.push_back(f.name);
    for (const ShowFigures& s : f.shows) shows.push_back(s.name);
  }
  std::vector<SheetColumn> layout = {{"Channel", name_width(names, 12)}, {"Show", name_width(shows, 14)}, {"Class", 6}};
  for (const ShowColumn& column : figures) layout.push_back(column.layout);
  // The channel and the show name every printed row.
  lay_out_table(book, ws, layout, 2);

  constexpr lxw_col_t first_figure_col = 3;
  const Formats& fm = book.formats;
  lxw_row_t row = first_data_row;
  for (const PlanFigures& f : channels) {
    if (!f.has_plan) continue;
    const lxw_row_t first = row;
    for (const ShowFigures& s : f.shows) {
      write_cell(ws, row, 0, f.name, fm.cells[static_cast<int>(Kind::text)]);
      write_cell(ws, row, 1, s.name, fm.cells[static_cast<int>(Kind::text)]);
      write_cell(ws, row, 2, class_text(s), fm.cells[static_cast<int>(Kind::flag)]);
      for (std::size_t c = 0; c < figures.size(); ++c) {
        write_cell(ws, row, first_figure_col + static_cast<lxw_col_t>(c), figures[c].value(s),
                   fm.cells[static_cast<int>(figures[c].kind)]);
      }
      ++row;
    }
    // The channel's total, as formulas whose results the file holds too.
    write_cell(ws, row, 0, f.name, fm.totals[static_cast<int>(Kind::text)]);
    write_cell(ws, row, 1, std::string("Total"), fm.totals[static_cast<int>(Kind::text)]);
    check(worksheet_write_blank(ws, row, 2, fm.totals[static_cast<int>(Kind::flag)]),
          "cannot write " + cell_ref(row, 2));
    for (std::size_t c = 0; c < figures.size(); ++c) {
      const lxw_col_t col = first_figure_col + static_cast<lxw_col_t>(c);
      double total = 0.0;
      for (const ShowFigures& s : f.shows) total += figures[c].value(s);
      const std::string formula =
          row == first ? std::string("=0") : fmt::format("=SUM({}:{})", cell_ref(first, col), cell_ref(row - 1, col));
      check(worksheet_write_formula_num(ws, row, col, formula.c_str(), fm.totals[static_cast<int>(figures[c].kind)],
                                        total),
            "cannot write " + cell_ref(row, col));
    }
    ++row;
  }
}

}  // namespace spotplan::report_book
