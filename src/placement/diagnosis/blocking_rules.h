// Which families of a channel's rules keep it from having a plan: a set such that lifting
// all of them leaves a plan, while lifting all but any one of them leaves none. Found with
// the model itself: an elastic copy, in which every family may be broken at a price,
// proposes a set; each family of it is then put back in turn and stays in the set only
// when the search must still break it. Last, each family of the set is broken only as far
// as it must be, with the others lifted: its least change.
#pragma once

#include <optional>
#include <vector>

#include "inputs/records.h"
#include "placement/channel_limits.h"
#include "placement/channel_model.h"
#include "placement/diagnosis/bound_cause.h"
#include "placement/diagnosis/families.h"

namespace spotplan::diagnosis {

struct DiagnosisOptions {
  DiagnosisLimits limits;
  // Whole placements, as the channel's programme has them. The relaxation alone misses
  // causes that only whole airings make, such as a budget below the price of one airing.
  bool integral = true;
  // Off: only which families must change, without how much.
  bool measure_least_changes = true;
};

struct BlockingFamily {
  Family family;
  bool proven = false;       // put back while the others stayed lifted, it left no plan
  std::vector<double> plan;  // the plan found that breaks it least, the others lifted; may be empty
  bool least = false;        // that plan was shown to break it least (within a thousandth)
  // No plan breaks it less: the cap's rise for the three-day cap, the sum of its rows'
  // excess otherwise (euros, GRP, TRP or airings).
  double breach_bound = 0.0;
  // For the budget window's sides: the client budget nearest to the brief's at which a
  // plan exists, the other families of the set lifted.
  std::optional<double> nearest_budget;
  // Found by the bounds: no plan exists at a client budget between the brief's and this.
  std::optional<double> budget_bound;
  // For the affinity target: the highest affinity that a plan was found to reach, and
  // whether no plan reaches more.
  std::optional<double> best_affinity;
  bool best_affinity_is_highest = false;
  // Found by a single-number bound, without a search: what it found.
  std::optional<BoundCause> bound;
};

// The client budget, changed alone, towards the nearest one at which a plan exists.
struct BudgetAlone {
  bool raise = false;
  std::optional<double> with_plan;  // a client budget at which a plan was found
  std::optional<double> bound;      // no plan exists at any budget between the brief's and this
};

struct Diagnosis {
  enum class Outcome {
    blocked,      // the families below keep the channel from a plan
    plan_exists,  // a plan keeps every rule: the search ran out of time before finding it
    no_answer,    // the diagnosis had no time, or the solver failed
  };
  Outcome outcome = Outcome::no_answer;
  // In keeping order. Lifting all of them leaves a plan: the search starts from the
  // families that a plan breaks, and takes one out of the set only on a plan that keeps it.
  std::vector<BlockingFamily> families;
  bool out_of_time = false;    // the time limit cut a solve short
  bool solver_failed = false;  // the solver failed on the first, elastic search
  double seconds = 0.0;
  // When two or more families must change, but the client budget alone would do.
  std::optional<BudgetAlone> budget_alone;
  // No plan showed the families enough within the time limit: more may have to change.
  bool may_need_more = false;

  // Every family proven needed.
  bool minimal() const;
};

Diagnosis find_blocking_rules(const ChannelModel& cm, const TVInfo& tv_info, const std::vector<ShowInfo>& shows,
                              const DiagnosisOptions& options = {});

}  // namespace spotplan::diagnosis
