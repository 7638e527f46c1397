// Campaign days: weekdays, ISO week numbers and the days that a brief week covers.
#pragma once

#include <cstdint>
#include <vector>

#include "workbook/value.h"

namespace spotplan {

// Days from start to end, both included; 0 or less when end is before start.
int campaign_day_count(Date start, Date end);
// 1 for Monday to 7 for Sunday.
int iso_weekday(Date day);
// The ISO 8601 week number, 1 to 53, without its year.
int iso_week_number(Date day);

// The day indexes that the brief week `week_key` covers, given the ISO week number of
// every campaign day: the days of ISO week `week_key`; for a key above 52 that no
// campaign day has, the days of week `week_key` mod 52 (53 stands for 1).
std::vector<int> days_of_brief_week(std::int64_t week_key, const std::vector<int>& day_week_numbers);

}  // namespace spotplan
