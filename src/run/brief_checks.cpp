#include "run/brief_checks.h"

#include <date/date.h>
#include <fmt/format.h>

#include "inputs/text.h"
#include "runlog/log.h"

namespace spotplan {

void check_brief(const BriefInfo& brief) {
  if (is_empty(brief.advertiser) || is_empty(brief.brand) || is_empty(brief.campaign) || !brief.start_date ||
      !brief.end_date || brief.spots_info.empty() || brief.tvs_info.empty()) {
    log_error(
        "Client name, brand name, campaign name, start and end campaign date, and spot info are mandatory. They "
        "should be supplied inside cover page sheet of the plan.");
  }
  // Year and month both count: a brief spanning a year would pass a month-only test and
  // describe hundreds of days that no plan sheet holds.
  const date::year_month_day start{*brief.start_date};
  const date::year_month_day end{*brief.end_date};
  if (start.month() != end.month() || start.year() != end.year()) {
    log_error("Start and end date of campaign must belong to the same month.");
  }
  if (*brief.end_date < *brief.start_date) log_error("End date of campaign must not be before its start date.");
}

namespace {

const std::string* group_of(const std::string& tv_name, const Json& tv_groups) {
  for (const auto& [group, channels] : tv_groups.items()) {
    if (!channels.is_array()) fail(fmt::format("config.json: member \"tv_groups\".\"{}\" must be an array", group));
    for (const auto& channel : channels) {
      // Written as the brief writes the channel, or as its key.
      if (channel.is_string() && normalize_text(channel.get_ref<const std::string&>()) == tv_name) return &group;
    }
  }
  return nullptr;
}

}  // namespace

void assign_buying_conditions(BriefInfo& brief, const Json& tv_groups, const BuyingConditions& conditions) {
  for (auto& [tv_name, tv] : brief.tvs_info) {
    const std::string* group = group_of(tv_name, tv_groups);
    if (group == nullptr) {
      log_warning(
          fmt::format("TV \"{}\" is not associated with any TV group inside config.json. Skipping it.", tv_name));
      continue;
    }
    const auto npt = conditions.npt_prices.find(*group);
    const auto pt = conditions.pt_prices.find(*group);
    const auto scoef = conditions.scoefs.find(*group);
    if (npt == conditions.npt_prices.end() || pt == conditions.pt_prices.end() || scoef == conditions.scoefs.end()) {
      log_warning(fmt::format(
          "TV group \"{}\" associated with TV \"{}\" does not have buying conditions inside buying conditions. "
          "Skipping it.",
          *group, tv_name));
      continue;
    }
    tv.cpp_buying_npt_eur = buying_number(npt->second, "NPT price", *group, amount_range);
    tv.cpp_buying_pt_eur = buying_number(pt->second, "PT price", *group, amount_range);
    tv.scoef_buying = buying_number(scoef->second, "seasonal coefficient", *group, factor_range);
  }
}

std::string unsolved_channels_warning() {
  return "Some of TVs were not solved, for all those that failed, check following: "
         "\n1) check if your target GRP and TRP are reachable -- try to run with empty target for GRP in brief; "
         "\n2) check if target affinity is unrealistic, e.g. trying to get squeeze high affinity although most of TV "
         "shows have low -- watch their distribution over PT/NPT, as well;"
         "\n3) check if you have some pre-selected spots in blank plan; "
         "\n4) check if max airings in 3 days parameter is too restrictive -- it might be the case for some TVs; "
         "\n5) check if the budget is below price of a single GRP; "
         "\n6) check if budgets per ISO week are too tight, this can be problematic when budgets are low; ";
}

}  // namespace spotplan
