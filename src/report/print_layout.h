// How the report's tables print: A4 across at a scale that keeps the text readable, the
// columns cut into pages between groups that belong together, and headers that wrap
// between words only.
#pragma once

#include <string>
#include <vector>

namespace spotplan::print_layout {

// Text of 11 pt prints at 8.8 pt.
inline constexpr int scale_percent = 80;

// The header as written into its cell: a parenthesis, and a number with its unit, are
// held together by no-break spaces, so that "Week cap (120 %)" never breaks inside them.
std::string header_text(const std::string& header);
// The column width (in characters of the sheet's font) that the header's longest
// unbreakable part needs in bold, at least `least`.
double header_width(const std::string& header, double least);
// The lines that the header takes, wrapped between words at `width`.
int header_lines(const std::string& header, double width);

// Where printed pages begin: each page holds the first `repeated` columns (printed on
// every page) and whole groups of columns while they fit, a group wider than a page alone
// being cut column by column. `widths` in characters, `group_starts` the columns that
// begin a group. Gives the columns that begin the second page, the third, ...
std::vector<std::size_t> page_breaks(const std::vector<double>& widths, const std::vector<bool>& group_starts,
                                     std::size_t repeated);

}  // namespace spotplan::print_layout
