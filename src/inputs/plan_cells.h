// Wording shared by the readers' messages about workbook cells: which file, which sheet and
// which cell a message is about, and what a cell holds.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "workbook/value.h"
#include "workbook/workbook.h"

namespace spotplan {

// `plan.xlsx sheet "Channel 1"`: plan sheets are picked by name, so their messages always
// name the sheet.
std::string sheet_place(const workbook::Sheet& ws);
// `plan.xlsx sheet "Channel 1" cell F12`
std::string cell_place(const workbook::Sheet& ws, int row, int col);

// Where a reader of a workbook's active sheet (the brief, the buying conditions) read:
// `brief.xlsx` when the workbook has one sheet, `brief.xlsx sheet "Cover"` when it has more,
// since the sheet that was on top when the file was saved may not be the one meant.
std::string active_sheet_place(const workbook::Sheet& ws);
// `brief.xlsx cell E14`, or `brief.xlsx sheet "Cover" cell E14`
std::string active_sheet_cell_place(const workbook::Sheet& ws, int row, int col);

// What a cell holds, for messages: `the text "n/a"`, `an empty cell`, `the number 12.5`.
std::string describe_value(const Value& value);

// `plan.xlsx sheet "Nova" cell C12: the text "20:00"`: a cell's place and what it holds.
std::string cell_holding(const std::string& place, const Value& value);

// `"A", "A and B"`, `"A, B and C"`: items listed in a sentence.
std::string listed_in_words(const std::vector<std::string>& items);

// What a fixed message gains after its text: the parts that are not empty, joined by "; ",
// in parentheses after a blank (` (plan.xlsx sheet "Nova" cell E7; did you mean ...?)`),
// or "" when every part is empty.
std::string parenthesized(std::initializer_list<std::string> parts);

}  // namespace spotplan
