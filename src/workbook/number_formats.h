// Which number formats show a number as a date-time or a time of day.
#pragma once

#include <cstdint>
#include <string_view>

namespace spotplan::workbook {

enum class DateKind : std::uint8_t { none, date_time, time_of_day };

// The kind of a built-in format id (14-22, 45-47 and the East-Asian 27-36, 50-58).
DateKind builtin_format_kind(int format_id);

// The kind of a custom format code, judged on its first section with quoted literals,
// escaped characters and bracketed parts (other than [h], [m], [s]) left out: d or y make
// it a date-time, h, m or s alone a time of day.
DateKind format_code_kind(std::string_view code);

}  // namespace spotplan::workbook
