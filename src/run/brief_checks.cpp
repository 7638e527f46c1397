#include "run/brief_checks.h"

#include <date/date.h>
#include <fmt/format.h>

#include "inputs/config_names.h"
#include "inputs/plan_cells.h"
#include "inputs/text.h"
#include "runlog/log.h"
#include "runlog/shown_text.h"

namespace spotplan {
namespace {

// The first mandatory field that the brief lacks, with where it should stand; "" for none.
std::string missing_field(const BriefInfo& brief, const BriefPlaces& places) {
  const auto lacks = [&](const std::string& cell, const char* what) {
    return fmt::format("{} cell {} holds no {}", places.sheet, cell, what);
  };
  if (is_empty(brief.advertiser)) return lacks(places.advertiser, "advertiser");
  if (is_empty(brief.brand)) return lacks(places.brand, "brand");
  if (is_empty(brief.campaign)) return lacks(places.campaign, "campaign name");
  if (!brief.start_date) return lacks(places.start_date, "start date");
  if (!brief.end_date) return lacks(places.end_date, "end date");
  if (brief.spots_info.empty()) return lacks(places.first_spot, "spot name");
  if (brief.tvs_info.empty()) return places.sheet + ": the channel table holds no channel to plan";
  return "";
}

}  // namespace

void check_brief(const BriefInfo& brief, const BriefPlaces& places) {
  if (const std::string missing = missing_field(brief, places); !missing.empty()) {
    log_error(
        fmt::format("Client name, brand name, campaign name, start and end campaign date, and spot info are mandatory. "
                    "They should be supplied inside cover page sheet of the plan.{}",
                    parenthesized({missing})));
  }
  // Year and month both count: a brief spanning a year would pass a month-only test and
  // describe hundreds of days that no plan sheet holds.
  const date::year_month_day start{*brief.start_date};
  const date::year_month_day end{*brief.end_date};
  const std::string dates =
      parenthesized({fmt::format("{} cells {} and {}: {} and {}", places.sheet, places.start_date, places.end_date,
                                 text_form(*brief.start_date), text_form(*brief.end_date))});
  if (start.month() != end.month() || start.year() != end.year()) {
    log_error(fmt::format("Start and end date of campaign must belong to the same month.{}", dates));
  }
  if (*brief.end_date < *brief.start_date) {
    log_error(fmt::format("End date of campaign must not be before its start date.{}", dates));
  }
}

namespace {

// The groups and the channels that their arrays list, as the file writes them.
struct GroupedChannel {
  std::string group;
  std::string channel;
};

std::vector<GroupedChannel> grouped_channels(const Json& tv_groups) {
  std::vector<GroupedChannel> listed;
  for (const std::string& group : member_names(tv_groups)) {
    const Json& channels = tv_groups.at(group);
    if (!channels.is_array()) {
      fail(fmt::format("config.json: member \"tv_groups\".\"{}\" must be an array", shown_text(group)));
    }
    for (const auto& channel : channels) {
      if (channel.is_string()) listed.push_back({group, channel.get<std::string>()});
    }
  }
  return listed;
}

// The first group in file order whose array lists the channel, as its key or as the brief
// writes its name.
const std::string* group_of(const std::string& tv_name, const std::vector<GroupedChannel>& listed) {
  for (const GroupedChannel& entry : listed) {
    if (normalize_text(entry.channel) == tv_name) return &entry.group;
  }
  return nullptr;
}

// `did you mean "Nova 1" in "tv_groups"."novamedia"?` for a channel that no array lists: of
// the listed names that are no channel of the brief, the one near it.
std::string nearest_listed(const std::string& tv_name, const std::vector<GroupedChannel>& listed,
                           const BriefInfo& brief) {
  std::vector<std::string> channels;
  for (const GroupedChannel& entry : listed) {
    if (brief.tvs_info.count(normalize_text(entry.channel)) == 0) channels.push_back(entry.channel);
  }
  const auto nearest = nearest_of(tv_name, channels);
  if (!nearest) return "";
  for (const GroupedChannel& entry : listed) {
    if (entry.channel == *nearest) {
      return fmt::format("did you mean \"{}\" in \"tv_groups\".\"{}\"?", shown_text(entry.channel),
                         shown_text(entry.group));
    }
  }
  return "";
}

}  // namespace

std::map<std::string, std::string> assign_buying_conditions(BriefInfo& brief, const Json& tv_groups,
                                                            const BuyingConditions& conditions) {
  std::map<std::string, std::string> unplanned;
  const std::vector<GroupedChannel> listed = grouped_channels(tv_groups);
  for (auto& [tv_name, tv] : brief.tvs_info) {
    const std::string* group = group_of(tv_name, listed);
    if (group == nullptr) {
      log_warning(fmt::format("TV \"{}\" is not associated with any TV group inside config.json. Skipping it.{}",
                              tv_name, parenthesized({nearest_listed(tv_name, listed, brief)})));
      unplanned[tv_name] = not_planned_without_group;
      continue;
    }
    // The conditions are keyed by the group's name in normalised form, as the workbook's.
    const std::string key = normalize_text(*group);
    const auto npt = conditions.npt_prices.find(key);
    const auto pt = conditions.pt_prices.find(key);
    const auto scoef = conditions.scoefs.find(key);
    if (npt == conditions.npt_prices.end() || pt == conditions.pt_prices.end() || scoef == conditions.scoefs.end()) {
      log_warning(fmt::format(
          "TV group \"{}\" associated with TV \"{}\" does not have buying conditions inside buying conditions. "
          "Skipping it.",
          shown_text(*group), tv_name));
      unplanned[tv_name] = not_planned_without_conditions;
      continue;
    }
    tv.cpp_buying_npt_eur = buying_number(npt->second, "NPT price", *group, amount_range);
    tv.cpp_buying_pt_eur = buying_number(pt->second, "PT price", *group, amount_range);
    tv.scoef_buying = buying_number(scoef->second, "seasonal coefficient", *group, factor_range);
  }
  return unplanned;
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
