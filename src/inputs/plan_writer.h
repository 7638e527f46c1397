#pragma once

#include <string>

#include "inputs/config.h"
#include "inputs/records.h"
#include "workbook/workbook.h"

namespace spotplan {

// Writes the channel's labels into the day cells of its show rows of the output copy.
void populate_plan(workbook::Sheet& ws, const std::string& tv, const Json& m_conf, const LabelMatrix& label_mat);

}  // namespace spotplan
