// What the sentences of a diagnosis share: everything they may need about the channel
// and one family of the set, and the small helpers that both kinds of sentence use.
#pragma once

#include <fmt/format.h>

#include <chrono>
#include <string>
#include <vector>

#include "inputs/records.h"
#include "inputs/text.h"
#include "placement/channel_model.h"
#include "placement/diagnosis/blocking_rules.h"
#include "placement/diagnosis/diagnosis_model.h"
#include "placement/diagnosis/explanation.h"
#include "placement/diagnosis/figures.h"

namespace spotplan::diagnosis {

// Everything a sentence may need about the channel and one family of the set.
struct Context {
  const Diagnosis& d;
  const ChannelModel& cm;
  const std::string& tv;
  const BriefInfo& brief;
  const TVInfo& tv_info;
  const std::vector<ShowInfo>& shows;
  const BlockingFamily& b;
  const std::vector<std::size_t>& rows;  // the family's rows
  std::vector<double> violations;        // of every row of the model, by the family's plan
  bool budget_told = false;              // the client budget alone is told first

  double budget() const { return tv_info.client_budget_eur.value; }
  Date date_of(int j) const { return *brief.start_date + std::chrono::days{j}; }
  std::string date(int j) const { return text_form(date_of(j)); }
  const lp::Constraint& row(std::size_t r) const { return cm.model.constraints[r]; }
  bool broken(std::size_t r) const { return is_broken(row(r), violations[r]); }
  // The row's left-hand side in the family's plan.
  double in_plan(std::size_t r) const {
    return row(r).sense == lp::Sense::greater_equal ? row(r).rhs - violations[r] : row(r).rhs + violations[r];
  }
  std::string spot_name(int k) const { return "spot " + brief.spots_info[static_cast<std::size_t>(k)].lab; }
  const ShowInfo& show(int i) const { return shows[static_cast<std::size_t>(i)]; }
  const BoundCause& bound() const { return *b.bound; }
  // The budget window's lower side, for sentences that measure the airings against it.
  std::string lower_side(double floor) const {
    return fmt::format("the budget window's lower side of {} ({} of the client budget of {})", euros(floor),
                       percent(plan_limits::budget_low), euros(budget()));
  }
  std::string airing(const Placement& p) const {
    return fmt::format("{} in show {} on {}", spot_name(p.spot), shows[static_cast<std::size_t>(p.show)].name,
                       date(p.day));
  }
};

// The parts with `glue` between them.
std::string joined(const std::vector<std::string>& parts, const std::string& glue);
// Whether some show may air on day j by its own dates and weekdays.
bool day_open(const Context& c, int j);
// ", above every show's affinity (the highest is 1.3, of show fitness flow)" when the
// target lies above it, else nothing.
std::string above_every_show(const Context& c, double target);

// The sentences of a family that the search found, with the numbers of its plan.
Told searched_family(const Context& c);
// The sentences of a family that a single-number bound found, with the bound's numbers:
// one per preselection that cannot air, one otherwise, none for a week told with another.
std::vector<Told> told_bound(const Context& c);

}  // namespace spotplan::diagnosis
