// The show row walk that the plan reader makes over a channel's sheet.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "inputs/config.h"
#include "workbook/workbook.h"

namespace spotplan {

// The last row that the walk considers.
inline constexpr int last_plan_row = 2000;

// Calls on_show_row with the number of every show row of the channel, top to bottom. Hidden
// rows get their log-file line and are passed over; returns their numbers, in order.
std::vector<int> walk_show_rows(const workbook::Sheet& ws, const std::string& tv, const Json& m_conf,
                                const std::function<void(int row)>& on_show_row);

// The log-file line of a hidden row that the walk passes over.
std::string hidden_row_note(int row, const std::string& tv);

}  // namespace spotplan
