// The show row walk that both the plan reader and the plan writer make over a channel's
// sheet, so that the i-th show read and the i-th row written are the same sheet row.
#pragma once

#include <functional>
#include <string>

#include "inputs/config.h"
#include "workbook/workbook.h"

namespace spotplan {

// The last row that the walk considers.
inline constexpr int last_plan_row = 2000;

// Calls on_show_row with the number of every show row of the channel, top to bottom, and
// returns how many there were. Hidden rows get their log-file line and are passed over.
int walk_show_rows(const workbook::Sheet& ws, const std::string& tv, const Json& m_conf,
                   const std::function<void(int row)>& on_show_row);

}  // namespace spotplan
