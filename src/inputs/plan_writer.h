#pragma once

#include <string>
#include <vector>

#include "inputs/config.h"
#include "inputs/records.h"
#include "workbook/workbook.h"

namespace spotplan {

// Writes the channel's labels into the day cells of the rows its shows were read from, the
// i-th row of the matrix into the row of the i-th show, and notes in the log file again, as
// the walk of reading did, the hidden rows passed over. A day cell that holds a formula (a
// preselection, as the reader allows no other) is kept as it is.
void populate_plan(workbook::Sheet& ws, const std::string& tv, const Json& m_conf, const std::vector<ShowInfo>& shows,
                   const std::vector<int>& hidden_rows, const LabelMatrix& label_mat);

// What the writer needs of a channel's plan layout, checked before any channel is solved so
// that a run never ends after its solving for want of it: col_plan_start, returned.
int require_writer_layout(const Json& m_conf, const std::string& tv);

}  // namespace spotplan
