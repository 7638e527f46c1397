#include "placement/campaign_calendar.h"

#include <date/date.h>
#include <date/iso_week.h>

#include <algorithm>

namespace spotplan {
namespace {

std::vector<int> days_of_week_number(std::int64_t week, const std::vector<int>& day_week_numbers) {
  std::vector<int> days;
  for (std::size_t j = 0; j < day_week_numbers.size(); ++j) {
    if (day_week_numbers[j] == week) days.push_back(static_cast<int>(j));
  }
  return days;
}

}  // namespace

int campaign_day_count(Date start, Date end) { return static_cast<int>((end - start).count()) + 1; }

int iso_weekday(Date day) { return static_cast<int>(date::weekday(day).iso_encoding()); }

int iso_week_number(Date day) {
  return static_cast<int>(static_cast<unsigned>(iso_week::year_weeknum_weekday(day).weeknum()));
}

std::vector<int> days_of_brief_week(std::int64_t week_key, const std::vector<int>& day_week_numbers) {
  std::vector<int> days = days_of_week_number(week_key, day_week_numbers);
  // Briefs that number weeks past 52 mean the first weeks of the next year, unless the
  // campaign really has days in that week (years with an ISO week 53).
  if (days.empty() && week_key > 52) days = days_of_week_number(week_key % 52, day_week_numbers);
  return days;
}

}  // namespace spotplan
