#include "inputs/plan_walk.h"

#include <fmt/format.h>

#include <optional>

#include "inputs/plan_layout.h"
#include "inputs/text.h"
#include "runlog/log.h"

namespace spotplan {

std::string hidden_row_note(int row, const std::string& tv) {
  return fmt::format("Row {} is hidden for tv {} -- skipping", row, tv);
}

std::vector<int> walk_show_rows(const workbook::Sheet& ws, const std::string& tv, const Json& m_conf,
                                const std::function<void(int row)>& on_show_row) {
  const std::optional<int> col_tv = layout_column(m_conf, "col_tv", tv);
  const std::optional<std::string> header = col_tv ? std::nullopt : layout_string(m_conf, "row_show_header", tv);
  // The header-row way needs the show column; the channel-column way does without it.
  const std::optional<int> col_show =
      header ? required_layout_column(m_conf, "col_show", tv) : layout_column(m_conf, "col_show", tv);
  const std::string tv_key = normalize_text(tv);

  bool inside_block = false;
  std::vector<int> hidden_rows;
  for (int row = 1; row <= last_plan_row; ++row) {
    if (ws.row_hidden(row)) {
      log_file_only(hidden_row_note(row, tv));
      hidden_rows.push_back(row);
      continue;
    }
    if (inside_block) {
      const Value show = ws.cell(row, *col_show);
      if (is_empty(show) || trim(text_form(show)).empty()) break;
    } else if (col_tv) {
      const Value channel = ws.cell(row, *col_tv);
      if (is_empty(channel) || normalize_text(text_form(channel)) != tv_key) continue;
    } else if (header) {
      const Value show = ws.cell(row, *col_show);
      if (!is_empty(show) && trim(text_form(show)) == *header) inside_block = true;
      continue;
    } else {
      log_error(
          fmt::format("Plan configuration for tv {} does not support neither col_tv nor row_show_header column", tv));
    }
    on_show_row(row);
  }
  return hidden_rows;
}

}  // namespace spotplan
