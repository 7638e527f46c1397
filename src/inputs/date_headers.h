// The dates over a plan sheet's day columns: a day column deleted or inserted shifts every
// label from there on by a day, under another date than the planner sees, and the marked
// cells forbid the wrong days. Where the rows just above a channel's first show row carry
// dates over the day columns, they must be the campaign's days.
#pragma once

#include <string>

#include "inputs/records.h"
#include "workbook/workbook.h"

namespace spotplan {

// How many visible rows above the first show row may hold the date header.
inline constexpr int date_header_rows = 3;

// Checks the visible rows just above `first_show_row`. A row counts as a date header when
// more than half of its day cells hold dates (date-times) that rise from left to right, or
// whole numbers from 1 to 31 that rise, one of them above 7 (so that weekday numbers, week
// numbers and counts are no day numbers). Each such cell must be its column's campaign day
// (a number: its day of the month, or its day counted from the campaign's first as 1); the
// first that is not ends the run, naming its cell, the date found and the day expected. A
// sheet without date headers is read as it is.
void check_date_headers(const workbook::Sheet& ws, const std::string& tv, int first_show_row, int col_plan_start,
                        const BriefInfo& brief);

}  // namespace spotplan
