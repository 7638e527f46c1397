#include "placement/diagnosis/families.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace spotplan::diagnosis {
namespace {

// The keeping order. The budget is what the client pays and is changed last: its upper
// side before its lower side, so that a budget below the price of one airing is told as
// the window's need for a selling value that no airing fits into, not as three caps to
// break. Preselected airings are the planner's own decisions; the caps and the dates
// follow from the brief's shares and flights; the targets and the three-day cap are what a
// planner loosens first.
constexpr Rule keeping_order[] = {
    Rule::budget_ceiling, Rule::budget_floor, Rule::preselections, Rule::spot_cap, Rule::week_cap,
    Rule::flight_dates,   Rule::pause,        Rule::grp_target,    Rule::affinity, Rule::three_day_cap,
};

int keeping_rank(Rule rule) {
  const auto* at = std::find(std::begin(keeping_order), std::end(keeping_order), rule);
  return static_cast<int>(at - std::begin(keeping_order));
}

// Each step down the keeping order makes a unit of slack this many times cheaper: enough
// for the elastic search to prefer a later family, small enough to keep the objective's
// coefficients within a few powers of ten.
constexpr double price_step = 4.0;

Family family_of(const RowRule& row) { return {row.rule, row.rule == Rule::week_cap ? row.index : -1}; }

}  // namespace

ChannelFamilies channel_families(const ChannelModel& cm) {
  ChannelFamilies cf;
  for (const RowRule& row : cm.row_rules) {
    if (is_fixed_rule(row.rule)) continue;
    const Family family = family_of(row);
    if (std::find(cf.families.begin(), cf.families.end(), family) == cf.families.end()) cf.families.push_back(family);
  }
  // Weeks keep the brief's order among themselves.
  std::stable_sort(cf.families.begin(), cf.families.end(),
                   [](const Family& a, const Family& b) { return keeping_rank(a.rule) < keeping_rank(b.rule); });
  cf.of_rows.assign(cm.row_rules.size(), -1);
  cf.rows.resize(cf.families.size());
  for (std::size_t r = 0; r < cm.row_rules.size(); ++r) {
    if (is_fixed_rule(cm.row_rules[r].rule)) continue;
    const auto at = std::find(cf.families.begin(), cf.families.end(), family_of(cm.row_rules[r]));
    cf.of_rows[r] = static_cast<int>(at - cf.families.begin());
    cf.rows[static_cast<std::size_t>(cf.of_rows[r])].push_back(r);
  }
  return cf;
}

Units channel_units(const ChannelModel& cm, const TVInfo& tv_info, const std::vector<ShowInfo>& shows) {
  Units u;
  u.money = std::max(1.0, tv_info.client_budget_eur.value);
  double price_sum = 0.0;
  double prices = 0.0;
  for (const auto& row : cm.rules.show_spot_selling_prices) {
    for (double price : row) {
      price_sum += price;
      prices += 1.0;
    }
  }
  const double mean_price = prices > 0.0 ? price_sum / prices : 0.0;
  u.airings = mean_price > 0.0 ? std::max(1.0, u.money / mean_price) : 1.0;
  double grp_sum = 0.0;
  for (const ShowInfo& show : shows) grp_sum += show.cpp_coef;
  const double mean_grp = shows.empty() ? 0.0 : grp_sum / static_cast<double>(shows.size());
  u.grps = mean_grp > 0.0 ? std::max(1e-3, u.airings * mean_grp) : 1.0;
  return u;
}

double unit_of(const Family& family, const Units& units) {
  switch (family.rule) {
    case Rule::budget_floor:
    case Rule::budget_ceiling:
    case Rule::spot_cap:
    case Rule::week_cap:
      return units.money;
    case Rule::grp_target:
    case Rule::affinity:
      return units.grps;
    case Rule::flight_dates:
    case Rule::pause:
    case Rule::preselections:
      return units.airings;
    default:  // the three-day cap rises by whole airings
      return 1.0;
  }
}

double slack_price(const Family& family) { return std::pow(price_step, -keeping_rank(family.rule)); }

bool shares_one_slack(const Family& family) { return family.rule == Rule::three_day_cap; }

std::string family_name(const Family& family) {
  switch (family.rule) {
    case Rule::budget_floor:
      return "the budget window's lower side";
    case Rule::budget_ceiling:
      return "the budget window's upper side";
    case Rule::preselections:
      return "the preselected airings";
    case Rule::spot_cap:
      return "the caps per spot";
    case Rule::week_cap:
      return fmt::format("the cap of ISO week {}", family.week);
    case Rule::flight_dates:
      return "the flight dates of the spots";
    case Rule::pause:
      return "the pause";
    case Rule::grp_target:
      return "the GRP target";
    case Rule::affinity:
      return "the affinity target";
    case Rule::three_day_cap:
      return "the three-day cap";
    default:
      return "a fixed rule";
  }
}

}  // namespace spotplan::diagnosis
