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

// An ISO 8601 date or date-time as cells of type "d" hold it ("2024-03-05T20:30:00"), the
// time rounded to the nearest millisecond as a serial's is: the strict file format writes
// 16:00 as "2014-01-16T15:59:59.99999979045242400".
std::optional<DateTime> parse_iso_date_time(std::string_view text);

// An ISO 8601 time without a date ("23:44:51.894"), rounded to the millisecond; a time
// that rounds up to midnight is 00:00:00, as the fraction of a serial is.
std::optional<TimeOfDay> parse_iso_time(std::string_view text);

// An ISO 8601 duration of days, hours, minutes and seconds ("PT24H0M0.000S", "P1DT2H") as
// the time of day that a serial of that many days shows: whole days drop out.
std::optional<TimeOfDay> parse_iso_duration(std::string_view text);

}  // namespace spotplan::workbook
