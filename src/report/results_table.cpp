#include "report/results_table.h"

#include <fmt/format.h>

#include <algorithm>

#include "inputs/text.h"
#include "runlog/number_text.h"

namespace spotplan {
namespace {

enum class Align { left, right };

struct TableColumn {
  const char* header;
  Align align;
};

constexpr TableColumn table_columns[] = {
    {"Channel", Align::left},      {"Status", Align::left},         {"Airings", Align::right},
    {"GRPs", Align::right},        {"GRP target", Align::right},    {"Affinity", Align::right},
    {"Buying cost", Align::right}, {"Selling value", Align::right}, {"Rules", Align::left},
    {"PT off", Align::right},      {"Week lag", Align::right},      {"Daily diff", Align::right},
    {"Marks", Align::left},
};
constexpr std::size_t column_count = std::size(table_columns);
using Row = std::vector<std::string>;

Row channel_row(const PlanFigures& f) {
  if (!f.has_plan) {
    Row row(column_count);
    row[0] = f.name;
    row[1] = f.status_name;
    return row;
  }
  const std::optional<double> aff = affinity(f);
  const std::optional<double> pt_off = pt_share_off(f);
  const std::optional<WeekShortfall> lag = largest_week_shortfall(f);
  return {f.name,
          f.status_name,
          std::to_string(f.airings),
          grouped_amount(f.grps),
          f.target_grp ? grouped_amount(*f.target_grp) : "none",
          aff ? fmt::format("{:.2f}", *aff) : "-",
          grouped_amount(f.buying_cost),
          grouped_amount(f.selling_value),
          rules_text(f),
          pt_off ? points_text(*pt_off) : "-",
          lag ? points_text(lag->points) : "-",
          std::to_string(f.daily_diff),
          marks_text(f)};
}

Row total_row(const std::vector<PlanFigures>& channels) {
  int airings = 0;
  double grps = 0.0, trps = 0.0, buying = 0.0, selling = 0.0;
  for (const PlanFigures& f : channels) {
    if (!f.has_plan) continue;
    airings += f.airings;
    grps += f.grps;
    trps += f.trps;
    buying += f.buying_cost;
    selling += f.selling_value;
  }
  return {"Total",
          "",
          std::to_string(airings),
          grouped_amount(grps),
          "",
          grps == 0.0 ? "-" : fmt::format("{:.2f}", trps / grps),
          grouped_amount(buying),
          grouped_amount(selling),
          "",
          "",
          "",
          "",
          ""};
}

std::string aligned(const Row& row, const std::vector<std::size_t>& widths) {
  std::string line;
  for (std::size_t c = 0; c < column_count; ++c) {
    const std::string padding(widths[c] - character_count(row[c]), ' ');
    if (c > 0) line += "  ";
    line += table_columns[c].align == Align::left ? row[c] + padding : padding + row[c];
  }
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace

std::vector<std::string> results_table(const std::vector<PlanFigures>& channels) {
  if (channels.empty()) return {"No channel was planned."};
  std::vector<Row> rows;
  Row header;
  for (const TableColumn& column : table_columns) header.emplace_back(column.header);
  rows.push_back(header);
  for (const PlanFigures& f : channels) rows.push_back(channel_row(f));
  if (std::count_if(channels.begin(), channels.end(), [](const PlanFigures& f) { return f.has_plan; }) > 1) {
    rows.push_back(total_row(channels));
  }
  // Characters, not bytes: channel keys may hold letters beyond ASCII.
  std::vector<std::size_t> widths(column_count, 0);
  for (const Row& row : rows) {
    for (std::size_t c = 0; c < column_count; ++c) widths[c] = std::max(widths[c], character_count(row[c]));
  }
  std::vector<std::string> lines;
  for (const Row& row : rows) lines.push_back(aligned(row, widths));
  return lines;
}

std::vector<std::string> written_files(const std::vector<std::pair<std::string, std::filesystem::path>>& files) {
  std::size_t label_width = 0;
  for (const auto& [label, path] : files) label_width = std::max(label_width, character_count(label) + 1);
  std::vector<std::string> lines;
  for (const auto& [label, path] : files) {
    lines.push_back(fmt::format("{:<{}}  {}", label + ":", label_width, path.string()));
  }
  return lines;
}

}  // namespace spotplan
