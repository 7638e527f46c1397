#include "report/plan_figures.h"

#include "placement/campaign_calendar.h"
#include "placement/channel_rules.h"
#include "placement/prices.h"
#include "lp/solver_status.h"

namespace spotplan {
namespace {

constexpr double tolerance = lp::feasibility_tolerance;

// The spot that a label names: the first of the brief's spots with that label.
std::optional<std::size_t> spot_of(const std::vector<SpotInfo>& spots, const std::string& label) {
  if (label.empty()) return std::nullopt;
  for (std::size_t k = 0; k < spots.size(); ++k) {
    if (spots[k].lab == label) return k;
  }
  return std::nullopt;
}

std::vector<WeekFigures> brief_weeks(const BriefInfo& brief, const TVInfo& tv_info, int day_cnt,
                                     std::vector<std::vector<std::size_t>>& weeks_of_day) {
  weeks_of_day.assign(static_cast<std::size_t>(day_cnt), {});
  std::vector<WeekFigures> weeks;
  for (const WeekCap& cap : brief_week_caps(brief, tv_info.client_budget_eur.value)) {
    WeekFigures w;
    w.week = cap.week;
    w.brief_share = cap.share;
    w.budget = cap.budget;
    w.cap = cap.cap;
    for (int j : cap.days) {
      weeks_of_day[static_cast<std::size_t>(j)].push_back(weeks.size());
      ++w.days;
    }
    weeks.push_back(w);
  }
  return weeks;
}

}  // namespace

PlanFigures figures_without_plan(const std::string& tv, const std::string& status_name) {
  PlanFigures f;
  f.tv = tv;
  f.status_name = status_name;
  return f;
}

PlanFigures plan_figures(const std::string& tv, const std::string& status_name, const BriefInfo& brief,
                         const std::vector<ShowInfo>& shows, const LabelMatrix& label_mat) {
  const TVInfo& tv_info = brief.tvs_info.at(tv);
  PlanFigures f = figures_without_plan(tv, status_name);
  f.has_plan = true;
  f.client_budget = tv_info.client_budget_eur.value;
  f.pt_share_target = brief.pt_share.value;
  f.target_aff = tv_info.target_aff.value;
  if (tv_info.target_grp) f.target_grp = tv_info.target_grp->value;

  const int day_cnt = campaign_day_count(*brief.start_date, *brief.end_date);
  std::vector<std::vector<std::size_t>> weeks_of_day;
  f.weeks = brief_weeks(brief, tv_info, day_cnt, weeks_of_day);
  f.spot_airings.assign(brief.spots_info.size(), 0);
  f.day_airings.assign(static_cast<std::size_t>(day_cnt), 0);

  const PriceMatrix selling = show_spot_selling_prices(tv, tv_info, brief.spots_info, shows);
  const PriceMatrix buying = show_spot_buying_prices(tv, tv_info, brief.spots_info, shows);
  for (std::size_t i = 0; i < shows.size() && i < label_mat.size(); ++i) {
    const ShowInfo& show = shows[i];
    const bool prime_time = show.pt.value_or(false);
    for (std::size_t j = 0; j < label_mat[i].size() && j < f.day_airings.size(); ++j) {
      const auto k = spot_of(brief.spots_info, label_mat[i][j]);
      if (!k) continue;
      ++f.airings;
      ++f.spot_airings[*k];
      ++f.day_airings[j];
      f.grps += show.cpp_coef;
      f.trps += show.cpp_target_coef;
      if (prime_time) {
        f.pt_grps += show.cpp_coef;
        f.pt_trps += show.cpp_target_coef;
      }
      f.selling_value += selling[i][*k];
      f.buying_cost += buying[i][*k];
      for (std::size_t w : weeks_of_day[j]) {
        ++f.weeks[w].airings;
        f.weeks[w].grps += show.cpp_coef;
        f.weeks[w].selling_value += selling[i][*k];
      }
    }
  }
  return f;
}

double npt_grps(const PlanFigures& f) { return f.grps - f.pt_grps; }
double npt_trps(const PlanFigures& f) { return f.trps - f.pt_trps; }
double margin(const PlanFigures& f) { return f.selling_value - f.buying_cost; }

std::optional<double> affinity(const PlanFigures& f) {
  if (f.grps == 0.0) return std::nullopt;
  return f.trps / f.grps;
}

std::optional<double> pt_share(const PlanFigures& f) {
  if (f.grps == 0.0) return std::nullopt;
  return f.pt_grps / f.grps;
}

double planned_share(const PlanFigures& f, const WeekFigures& week) {
  return f.selling_value == 0.0 ? 0.0 : week.selling_value / f.selling_value;
}

double budget_low(const PlanFigures& f) { return plan_limits::budget_low * f.client_budget; }
double budget_high(const PlanFigures& f) { return plan_limits::budget_high * f.client_budget; }

bool in_budget_window(const PlanFigures& f) {
  return f.selling_value >= budget_low(f) - tolerance && f.selling_value <= budget_high(f) + tolerance;
}

// The model's row: TRPs at least the target times the GRPs.
bool affinity_met(const PlanFigures& f) { return f.trps >= f.target_aff * f.grps - tolerance; }

std::optional<bool> grp_target_met(const PlanFigures& f) {
  if (!f.target_grp) return std::nullopt;
  return f.grps >= plan_limits::grp_floor * *f.target_grp - tolerance;
}

bool under_cap(const WeekFigures& week) { return week.selling_value <= week.cap + tolerance; }

std::vector<std::string> missed_targets(const PlanFigures& f) {
  std::vector<std::string> missed;
  if (!in_budget_window(f)) missed.emplace_back("budget");
  if (grp_target_met(f) == false) missed.emplace_back("GRP");
  if (!affinity_met(f)) missed.emplace_back("affinity");
  return missed;
}

}  // namespace spotplan
