// Writing a channel's labels into its show rows of the output copy.
#include "inputs/plan_writer.h"

#include <algorithm>

#include "inputs/plan_layout.h"
#include "inputs/plan_walk.h"
#include "runlog/log.h"

namespace spotplan {

int require_writer_layout(const Json& m_conf, const std::string& tv) {
  return required_layout_column(m_conf, "col_plan_start", tv);
}

void populate_plan(workbook::Sheet& ws, const std::string& tv, const Json& m_conf, const std::vector<ShowInfo>& shows,
                   const std::vector<int>& hidden_rows, const LabelMatrix& label_mat) {
  for (const int row : hidden_rows) log_file_only(hidden_row_note(row, tv));
  if (shows.empty()) return;
  const int col_plan_start = required_layout_column(m_conf, "col_plan_start", tv);
  // A matrix shorter than the show list leaves the rows beyond it as they are.
  for (std::size_t i = 0; i < std::min(shows.size(), label_mat.size()); ++i) {
    const std::vector<std::string>& labels = label_mat[i];
    for (std::size_t j = 0; j < labels.size(); ++j) {
      const auto col = static_cast<long long>(col_plan_start) + static_cast<long long>(j);
      if (col > max_sheet_column) break;  // no worksheet column there
      // The reader took a formula here for a preselection by its stored label: it stays as
      // the planner wrote it, formula and result, whatever the plan.
      if (ws.has_formula(shows[i].row, static_cast<int>(col))) {
        ws.keep_formula_result(shows[i].row, static_cast<int>(col));
        continue;
      }
      ws.set_text(shows[i].row, static_cast<int>(col), labels[j]);
    }
  }
}

}  // namespace spotplan
