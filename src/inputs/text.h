// Text helpers shared by the readers, the records and the planner.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "workbook/value.h"

namespace spotplan {

// Composed (Unicode NFC), lower case (Unicode), without blanks (every Unicode white space,
// the non-breaking space and tabs included) and hyphen-minus: the form in which channel,
// group and sheet names and header texts are compared, so that names that look alike are
// alike however an editor stored their accents and blanks.
std::string normalize_text(std::string_view text);

// Lower case, letters beyond ASCII included; bytes that are not UTF-8 stay as they are.
std::string lower_case(std::string_view text);

// White space removed at both ends.
std::string trim(std::string_view text);

// The text form of a value: "None" for empty, digits for a whole number, the shortest
// round-tripping decimal with at least one digit after the point for a real,
// YYYY-MM-DD HH:MM:SS for a date-time, HH:MM:SS for a time of day.
std::string text_form(const Value& value);
std::string text_form(double real);
std::string text_form(Date date);

// A plain decimal number in a text ("12.5", " 30 "), or nothing.
std::optional<double> parse_decimal(std::string_view text);
// A whole decimal number in a text, white space around it allowed, or nothing.
std::optional<long long> parse_whole(std::string_view text);

// The number of characters of a UTF-8 text, for padding it to a width on the console.
std::size_t character_count(std::string_view text);

// "E14" for row 14, column 5.
std::string cell_name(int row, int col);

}  // namespace spotplan
