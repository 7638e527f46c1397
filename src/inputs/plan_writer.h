#pragma once

#include <string>

#include "inputs/config.h"
#include "inputs/records.h"
#include "workbook/workbook.h"

namespace spotplan {

// Writes the channel's labels into the day cells of its show rows of the output copy; a day
// cell that holds a formula (a preselection, as the reader allows no other) is kept as it is.
void populate_plan(workbook::Sheet& ws, const std::string& tv, const Json& m_conf, const LabelMatrix& label_mat);

// What the writer needs of a channel's plan layout, checked before any channel is solved so
// that a run never ends after its solving for want of it: col_plan_start, returned.
int require_writer_layout(const Json& m_conf, const std::string& tv);

}  // namespace spotplan
