#pragma once

#include "inputs/config.h"
#include "inputs/records.h"
#include "workbook/workbook.h"

namespace spotplan {

// Reads the campaign brief from the active sheet of brief.xlsx through the brief layout.
BriefInfo extract_brief(const workbook::Sheet& ws, const Json& b_conf);

}  // namespace spotplan
