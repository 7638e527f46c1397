#include "report/plan_figures.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "placement/channel_rules.h"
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

std::vector<WeekFigures> brief_weeks(const ChannelRules& rules) {
  std::vector<WeekFigures> weeks;
  const auto spot_cnt = static_cast<std::size_t>(rules.spot_cnt);
  for (const WeekCap& cap : rules.week_caps) {
    WeekFigures w;
    w.week = cap.week;
    w.days = static_cast<int>(cap.days.size());
    w.spot_airings.assign(spot_cnt, 0);
    w.spot_grps.assign(spot_cnt, 0.0);
    w.brief_share = cap.share;
    w.budget = cap.budget;
    w.cap = cap.cap;
    weeks.push_back(w);
  }
  return weeks;
}

// A day on which some show may air some spot.
std::vector<bool> open_days(const ChannelRules& rules) {
  std::vector<bool> open(static_cast<std::size_t>(rules.day_cnt), false);
  for (int i = 0; i < rules.show_cnt; ++i) {
    for (int j = 0; j < rules.day_cnt; ++j) {
      for (int k = 0; k < rules.spot_cnt; ++k) {
        if (rules.allowed({i, j, k})) open[static_cast<std::size_t>(j)] = true;
      }
    }
  }
  return open;
}

int daily_diff(const std::vector<int>& day_airings, const std::vector<bool>& open) {
  int sum = 0;
  for (std::size_t j = 0; j + 1 < day_airings.size(); ++j) {
    if (open[j] && open[j + 1]) sum += std::abs(day_airings[j] - day_airings[j + 1]);
  }
  return sum;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

}  // namespace

std::string brief_name(const TVInfo& tv) { return tv.brief_name.empty() ? tv.name : tv.brief_name; }

PlanFigures figures_without_plan(const std::string& tv, const std::string& status_name) {
  PlanFigures f;
  f.tv = tv;
  f.name = tv;
  f.status_name = status_name;
  return f;
}

PlanFigures plan_figures(const std::string& tv, const std::string& status_name, const BriefInfo& brief,
                         const std::vector<ShowInfo>& shows, const LabelMatrix& label_mat) {
  const TVInfo& tv_info = brief.tvs_info.at(tv);
  const ChannelRules rules = channel_rules(tv, brief, shows);
  const auto spot_cnt = static_cast<std::size_t>(rules.spot_cnt);
  PlanFigures f = figures_without_plan(tv, status_name);
  f.name = brief_name(tv_info);
  f.has_plan = true;
  f.client_budget = rules.client_budget;
  f.pt_share_target = rules.pt_share;
  f.target_aff = rules.target_aff;
  if (tv_info.target_grp) f.target_grp = tv_info.target_grp->value;
  f.spot_caps = rules.spot_caps;

  f.weeks = brief_weeks(rules);
  f.spot_airings.assign(spot_cnt, 0);
  f.spot_selling.assign(spot_cnt, 0.0);
  f.day_airings.assign(static_cast<std::size_t>(rules.day_cnt), 0);
  for (std::size_t i = 0; i < shows.size(); ++i) {
    const ShowInfo& show = shows[i];
    ShowFigures s;
    s.name = show.plan_name.empty() ? show.name : show.plan_name;
    s.pt = show.pt;
    s.spot_airings.assign(spot_cnt, 0);
    const bool prime_time = show.pt.value_or(false);
    const std::vector<std::string> no_labels;
    const std::vector<std::string>& labels = i < label_mat.size() ? label_mat[i] : no_labels;
    for (std::size_t j = 0; j < labels.size() && j < f.day_airings.size(); ++j) {
      const auto k = spot_of(brief.spots_info, labels[j]);
      if (!k) continue;
      const double selling = rules.selling_price(static_cast<int>(i), static_cast<int>(*k));
      const double buying = rules.buying_price(static_cast<int>(i), static_cast<int>(*k));
      ++s.airings;
      ++s.spot_airings[*k];
      if (show.preselected_spots[j] == static_cast<int>(*k)) ++s.preselected;
      s.grps += show.cpp_coef;
      s.selling_value += selling;
      s.buying_cost += buying;
      ++f.day_airings[j];
      f.spot_selling[*k] += selling;
      f.trps += show.cpp_target_coef;
      if (prime_time) {
        f.pt_grps += show.cpp_coef;
        f.pt_trps += show.cpp_target_coef;
      }
      for (int w : rules.week_caps_of_day[j]) {
        WeekFigures& week = f.weeks[static_cast<std::size_t>(w)];
        ++week.airings;
        ++week.spot_airings[*k];
        week.grps += show.cpp_coef;
        week.spot_grps[*k] += show.cpp_coef;
        week.selling_value += selling;
        week.buying_cost += buying;
      }
    }
    f.airings += s.airings;
    f.preselected += s.preselected;
    for (std::size_t k = 0; k < spot_cnt; ++k) f.spot_airings[k] += s.spot_airings[k];
    f.grps += s.grps;
    f.selling_value += s.selling_value;
    f.buying_cost += s.buying_cost;
    f.shows.push_back(std::move(s));
  }
  f.daily_diff = daily_diff(f.day_airings, open_days(rules));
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

bool spot_caps_kept(const PlanFigures& f) {
  for (std::size_t k = 0; k < f.spot_selling.size() && k < f.spot_caps.size(); ++k) {
    if (f.spot_selling[k] > f.spot_caps[k] + tolerance) return false;
  }
  return true;
}

bool week_caps_kept(const PlanFigures& f) {
  for (const WeekFigures& week : f.weeks) {
    if (!under_cap(week)) return false;
  }
  return true;
}

std::vector<std::string> missed_rules(const PlanFigures& f) {
  std::vector<std::string> missed;
  if (!in_budget_window(f)) missed.emplace_back("budget");
  if (grp_target_met(f) == false) missed.emplace_back("GRP");
  if (!affinity_met(f)) missed.emplace_back("affinity");
  if (!spot_caps_kept(f)) missed.emplace_back("spot cap");
  if (!week_caps_kept(f)) missed.emplace_back("week cap");
  return missed;
}

std::string rules_text(const PlanFigures& f) {
  const std::vector<std::string> missed = missed_rules(f);
  return missed.empty() ? "met" : "missed: " + joined(missed);
}

bool is_loss(const PlanFigures& f) { return f.buying_cost > f.selling_value + tolerance; }

std::optional<double> pt_share_off(const PlanFigures& f) {
  const std::optional<double> share = pt_share(f);
  if (!share) return std::nullopt;
  return (*share - f.pt_share_target) * 100.0;
}

double week_share_off(const PlanFigures& f, const WeekFigures& week) {
  return (planned_share(f, week) - week.brief_share) * 100.0;
}

std::optional<WeekShortfall> largest_week_shortfall(const PlanFigures& f) {
  if (f.selling_value == 0.0) return std::nullopt;
  std::optional<WeekShortfall> largest;
  for (const WeekFigures& week : f.weeks) {
    if (week.days == 0) continue;
    const double off = std::min(0.0, week_share_off(f, week));
    if (!largest || off < largest->points) largest = WeekShortfall{week.week, off};
  }
  return largest;
}

// Adding 0 turns a rounded -0 into 0.
double rounded_points(double points) { return std::round(points * 10.0) / 10.0 + 0.0; }

std::string points_text(double points) {
  const double shown = rounded_points(points);
  if (shown == 0.0) return "0.0 pts";
  return fmt::format("{:+.1f} pts", shown);
}

std::vector<std::string> plan_marks(const PlanFigures& f) {
  std::vector<std::string> marks;
  if (const auto off = pt_share_off(f); off && std::fabs(rounded_points(*off)) > goal_mark_points) {
    marks.push_back("PT " + points_text(*off));
  }
  if (const auto lag = largest_week_shortfall(f); lag && std::fabs(rounded_points(lag->points)) > goal_mark_points) {
    marks.push_back(fmt::format("week {} {}", lag->week, points_text(lag->points)));
  }
  if (is_loss(f)) marks.emplace_back("loss");
  return marks;
}

std::string marks_text(const PlanFigures& f) { return joined(plan_marks(f)); }

}  // namespace spotplan
