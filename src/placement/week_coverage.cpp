#include "placement/week_coverage.h"

#include <fmt/format.h>

#include "inputs/text.h"
#include "placement/campaign_calendar.h"
#include "runlog/log.h"

namespace spotplan {

void require_weeks_cover_campaign(const BriefInfo& brief) {
  if (!brief.start_date || !brief.end_date) return;  // refused by the brief's own checks
  const Date start = *brief.start_date;
  const int day_cnt = campaign_day_count(start, *brief.end_date);
  if (day_cnt <= 0) return;
  std::vector<int> week_numbers(static_cast<std::size_t>(day_cnt));
  for (int j = 0; j < day_cnt; ++j)
    week_numbers[static_cast<std::size_t>(j)] = iso_week_number(start + std::chrono::days{j});
  std::vector<bool> covered(static_cast<std::size_t>(day_cnt), false);
  for (const auto& [week, share] : brief.week_budgets_share) {
    for (int j : days_of_brief_week(week, week_numbers)) covered[static_cast<std::size_t>(j)] = true;
  }
  for (int j = 0; j < day_cnt; ++j) {
    if (!covered[static_cast<std::size_t>(j)]) {
      log_error(fmt::format("Day {} does not belong to either of ISO weeks mentioned in brief.",
                            text_form(start + std::chrono::days{j})));
    }
  }
}

}  // namespace spotplan
