// Spreadsheet date serials: days since the epoch of the 1900 or 1904 date system, with the
// time of day as the fraction.
#pragma once

#include <optional>
#include <string_view>

#include "workbook/value.h"

namespace spotplan::workbook {

// In the 1900 system serial 1 is 1900-01-01 and serial 60 the phantom 1900-02-29 (read as
// 1900-02-28); from 61 on the epoch is 1899-12-30. The 1904 system counts from 1904-01-01.
// Nothing for negative serials and those past 9999-12-31.
std::optional<DateTime> serial_to_date_time(double serial, bool date1904);

// The time of day of a serial's fraction, rounded to the nearest millisecond (as is the
// time of serial_to_date_time); nothing for negative serials.
std::optional<TimeOfDay> serial_to_time_of_day(double serial);

// An ISO 8601 date or date-time as cells of type "d" hold it ("2024-03-05T20:30:00").
std::optional<DateTime> parse_iso_date_time(std::string_view text);

}  // namespace spotplan::workbook
