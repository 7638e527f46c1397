// Writing a channel's labels into its show rows of the output copy.
#include "inputs/plan_writer.h"

#include "inputs/plan_layout.h"
#include "inputs/plan_walk.h"

namespace spotplan {

int require_writer_layout(const Json& m_conf, const std::string& tv) {
  return required_layout_column(m_conf, "col_plan_start", tv);
}

void populate_plan(workbook::Sheet& ws, const std::string& tv, const Json& m_conf, const LabelMatrix& label_mat) {
  std::size_t i = 0;
  walk_show_rows(ws, tv, m_conf, [&](int row) {
    const int col_plan_start = required_layout_column(m_conf, "col_plan_start", tv);
    // A walk that accepts more rows than the matrix has leaves the extra rows as they are.
    if (i >= label_mat.size()) return;
    const auto& labels = label_mat[i++];
    for (std::size_t j = 0; j < labels.size(); ++j) {
      const auto col = static_cast<long long>(col_plan_start) + static_cast<long long>(j);
      if (col > max_sheet_column) break;  // no worksheet column there
      // The reader took a formula here for a preselection by its stored label: it stays as
      // the planner wrote it, formula and result, whatever the plan.
      if (ws.has_formula(row, static_cast<int>(col))) {
        ws.keep_formula_result(row, static_cast<int>(col));
        continue;
      }
      ws.set_text(row, static_cast<int>(col), labels[j]);
    }
  });
}

}  // namespace spotplan
