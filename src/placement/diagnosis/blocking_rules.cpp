#include "placement/diagnosis/blocking_rules.h"

#include <algorithm>
#include <cmath>

#include "placement/diagnosis/attempt.h"
#include "placement/diagnosis/changed_rules.h"
#include "placement/diagnosis/diagnosis_model.h"
#include "placement/diagnosis/least_change.h"
#include "placement/diagnosis/single_number_causes.h"
#include "placement/start_plan/start_plan.h"

namespace spotplan::diagnosis {
namespace {

// Tunables of the search, in the order in which it uses them.
//
// The first, elastic search may take this share of the time limit: without its plan the
// diagnosis has nothing to go on. It need not be optimal, only good enough to propose the
// families that a planner would change first: putting them back makes the set minimal
// whatever it proposed. On the benchmark's channels it stops at its gap within a second.
constexpr double propose_share = 0.5;
constexpr double propose_gap = 0.01;
// Putting a family back only asks whether it must still give: the search may stop once
// its bound is above zero, or once it finds a plan that keeps the family.
constexpr double decide_gap = 0.99;
// Of the time left after proposing, putting back may take this share; measuring the
// least change of each family of the set takes the rest.
constexpr double decide_share = 0.5;
// The least change is measured to a thousandth of itself.
constexpr double measure_gap = 1e-3;
// A bound on the unit-scaled breach above this proves that the family must give.
constexpr double proof_margin = 1e-7;
// The searches that make the bounds' numbers exact may take this share of the time left;
// the least changes of the searched families and the budget alone share the rest.
constexpr double tighten_share = 0.5;

// The elastic search over the families that the single-number bounds did not settle:
// those stay lifted in every solve. Each solve starts from the latest plan found that
// the solve's setup lets stand, so that a search cut short by the time limit still has a
// plan: at first the start plan's fill, under the rules as the bounds' change leaves
// them, or else the plan without any airing, whose slack every elastic family takes up.
class Search {
 public:
  Search(const ChannelModel& cm, const ChannelFamilies& cf, const std::vector<ShowInfo>& shows, const Units& units,
         const DiagnosisOptions& options, const Deadline& deadline, const SingleNumberCauses& settled)
      : cm_(cm), cf_(cf), shows_(shows), units_(units), options_(options), deadline_(deadline), causes_(settled) {
    settled_.assign(cf_.families.size(), false);
    for (const BlockingFamily& b : settled.families) settled_[index_of(b.family)] = true;
    plans_.push_back(std::vector<double>(cm_.model.variables.size(), 0.0));
    plans_.push_back(start::nearest_plan(cm_, changed_rules(cm_.rules, settled.change)).values());
  }

  // Whether the elastic search found a plan at all.
  bool run(Diagnosis& d) {
    bool had_plan = false;
    const std::vector<std::size_t> proposed = propose(d, had_plan);
    if (proposed.empty()) return had_plan;
    decide(proposed, d);
    if (options_.measure_least_changes) measure(d);
    recheck_settled(d);
    return had_plan;
  }

 private:
  Attempt solve(const SolveSetup& setup, double seconds, double gap, Diagnosis& d) {
    Attempt a =
        attempt_within(cm_, cf_, setup, seconds, gap, options_.integral, deadline_, d.out_of_time, start_for(setup));
    if (a.has_plan)
      plans_.emplace_back(a.values.begin(), a.values.begin() + static_cast<std::ptrdiff_t>(cm_.model.variables.size()));
    return a;
  }

  // The latest plan that keeps every row that the setup keeps.
  std::vector<double> start_for(const SolveSetup& setup) const {
    for (auto plan = plans_.rbegin(); plan != plans_.rend(); ++plan) {
      const std::vector<double> violations = row_violations(cm_, *plan);
      bool fits = true;
      for (std::size_t r = 0; r < violations.size() && fits; ++r) {
        if (cm_.row_rules[r].rule == Rule::soft_goal) continue;
        const int f = cf_.of_rows[r];
        const bool kept = f < 0 || setup.treatment[static_cast<std::size_t>(f)] == Treatment::keep;
        fits = !kept || !is_broken(cm_.model.constraints[r], violations[r]);
      }
      if (fits) return *plan;
    }
    return {};
  }

  bool breaks(std::size_t family, const std::vector<double>& values) const {
    const std::vector<double> violations = row_violations(cm_, values);
    for (std::size_t r : cf_.rows[family]) {
      if (is_broken(cm_.model.constraints[r], violations[r])) return true;
    }
    return false;
  }

  std::size_t index_of(const Family& family) const {
    return static_cast<std::size_t>(std::find(cf_.families.begin(), cf_.families.end(), family) - cf_.families.begin());
  }

  // Every family elastic but the settled ones, priced by the keeping order: the families
  // that the cheapest way to a plan breaks.
  std::vector<std::size_t> propose(Diagnosis& d, bool& had_plan) {
    SolveSetup setup = keep_all(cf_.families.size());
    for (std::size_t f = 0; f < cf_.families.size(); ++f) {
      setup.treatment[f] = settled_[f] ? Treatment::lift : Treatment::elastic;
      setup.slack_cost[f] = slack_price(cf_.families[f]) / unit_of(cf_.families[f], units_);
    }
    const Attempt a = solve(setup, propose_share * deadline_.remaining(), propose_gap, d);
    d.solver_failed = a.solver_failed;
    std::vector<std::size_t> proposed;
    // Without a plan of the elastic copy there is nothing to start from: proposing every
    // family would only name them all as unproven.
    had_plan = a.has_plan;
    if (!a.has_plan) return proposed;
    for (std::size_t f = 0; f < cf_.families.size(); ++f) {
      if (!settled_[f] && breaks(f, a.values)) proposed.push_back(f);
    }
    if (d.families.empty()) {
      d.outcome = proposed.empty() ? Diagnosis::Outcome::plan_exists : Diagnosis::Outcome::blocked;
    }
    return proposed;
  }

  // Each proposed family in keeping order, the client's budget first, elastic alone with
  // the rest of the set lifted: a plan that keeps it takes it out of the set, a bound above
  // zero proves it needed. Since the set only shrinks, a family proven needed stays needed.
  void decide(const std::vector<std::size_t>& proposed, Diagnosis& d) {
    d.outcome = Diagnosis::Outcome::blocked;
    lifted_ = settled_;
    for (std::size_t f : proposed) lifted_[f] = true;
    const double pass_end = deadline_.elapsed() + decide_share * deadline_.remaining();
    for (std::size_t n = 0; n < proposed.size(); ++n) {
      const std::size_t f = proposed[n];
      const double seconds = std::max(0.0, pass_end - deadline_.elapsed()) / static_cast<double>(proposed.size() - n);
      const Attempt a = solve(alone_elastic(f), seconds, decide_gap, d);
      if (a.has_plan && !breaks(f, a.values)) {
        lifted_[f] = false;
        // The plans of the families kept so far lifted this one, which now stays.
        for (BlockingFamily& b : d.families) b.plan.clear();
        continue;
      }
      BlockingFamily b;
      b.family = cf_.families[f];
      take(b, a, false);
      d.families.push_back(std::move(b));
    }
  }

  // A settled family whose bound no longer blocks every plan once the searched families
  // shown needed are lifted too is put back like a proposed one: it stays in the set only
  // when the search must still break it.
  void recheck_settled(Diagnosis& d) {
    std::vector<Family> searched;
    for (const BlockingFamily& b : d.families) {
      if (!b.bound && b.proven) searched.push_back(b.family);
    }
    if (searched.empty()) return;
    for (std::size_t n = 0; n < causes_.families.size(); ++n) {
      if (still_needed(cm_, shows_, causes_, n, searched)) continue;
      const Family family = causes_.families[n].family;
      const auto at = std::find_if(d.families.begin(), d.families.end(),
                                   [&](const BlockingFamily& b) { return b.bound && b.family == family; });
      const std::size_t f = index_of(family);
      const Attempt a = solve(alone_elastic(f), deadline_.remaining() / 4.0, decide_gap, d);
      if (a.has_plan && !breaks(f, a.values)) {
        lifted_[f] = false;
        d.families.erase(at);
        continue;
      }
      at->proven = (a.has_plan && a.finished) || a.bound > proof_margin;
    }
  }

  // Each searched family of the set broken as little as it can be, the others lifted,
  // leaving time for the solves that refine some of these numbers. A family that putting
  // back left unproven may turn out not to be needed after all: it leaves the set, and the
  // others, measured with it lifted, are measured again.
  void measure(Diagnosis& d) {
    const auto solves_from = [&](std::size_t first) {
      int solves = 0;
      for (std::size_t n = first; n < d.families.size(); ++n) {
        if (!d.families[n].bound) solves += 1 + refinement_solves(d.families[n].family);
      }
      return solves;
    };
    for (std::size_t n = 0; n < d.families.size();) {
      if (d.families[n].bound) {
        ++n;
        continue;
      }
      const std::size_t f = index_of(d.families[n].family);
      const double seconds = deadline_.remaining() / std::max(1, solves_from(n));
      const Attempt a = solve(alone_elastic(f), seconds, measure_gap, d);
      if (a.has_plan && !breaks(f, a.values)) {
        lifted_[f] = false;
        d.families.erase(d.families.begin() + static_cast<std::ptrdiff_t>(n));
        for (BlockingFamily& b : d.families) {
          b.least = false;
          b.plan.clear();
        }
        n = 0;
        continue;
      }
      take(d.families[n], a, true);
      ++n;
    }
  }

  // What a solve with the family elastic tells when its plan, if any, breaks the family:
  // from a search that ended in time or a bound above zero, that no plan keeps it; a plan
  // with the set as it stands now, and, from a measuring search that ended in time, that
  // this plan breaks the family least.
  void take(BlockingFamily& b, const Attempt& a, bool measuring) const {
    b.proven = b.proven || (a.has_plan && a.finished) || a.bound > proof_margin;
    if (std::isfinite(a.bound)) {
      b.breach_bound = std::max(b.breach_bound, std::max(0.0, a.bound) * unit_of(b.family, units_));
    }
    if (!a.has_plan) return;
    b.plan = a.values;
    b.least = measuring && a.finished;
  }

  SolveSetup alone_elastic(std::size_t family) const {
    SolveSetup setup = keep_all(cf_.families.size());
    for (std::size_t f = 0; f < cf_.families.size(); ++f) {
      if (lifted_[f]) setup.treatment[f] = Treatment::lift;
    }
    setup.treatment[family] = Treatment::elastic;
    setup.slack_cost[family] = 1.0 / unit_of(cf_.families[family], units_);
    return setup;
  }

  const ChannelModel& cm_;
  const ChannelFamilies& cf_;
  const std::vector<ShowInfo>& shows_;
  const Units& units_;
  const DiagnosisOptions& options_;
  const Deadline& deadline_;
  const SingleNumberCauses& causes_;
  std::vector<bool> settled_;  // the families that the bounds found, lifted throughout
  std::vector<bool> lifted_;   // the families of the set, as it shrinks
  // The plans found so far, of the channel's variables, the latest last: the starts.
  std::vector<std::vector<double>> plans_;
};

// The budget's numbers of the families that the bounds found: the nearest client budget
// at which a plan exists, the other families changed.
void budget_numbers(const ChannelModel& cm, const std::vector<ShowInfo>& shows, const SingleNumberCauses& causes,
                    Diagnosis& d) {
  for (std::size_t n = 0; n < causes.families.size(); ++n) {
    BlockingFamily& b = d.families[n];
    if (b.family.rule != Rule::budget_floor && b.family.rule != Rule::budget_ceiling) continue;
    RuleChange others;
    for (std::size_t m = 0; m < causes.parts.size(); ++m) {
      if (m != n) others.add(causes.parts[m]);
    }
    if (const std::optional<BudgetReach> reach = budget_reach(cm, shows, others)) {
      b.budget_bound = reach->bound;
      b.nearest_budget = reach->with_plan;
      b.plan = reach->plan;  // at the nearest budget, for the search that may come nearer
    }
  }
}

}  // namespace

bool Diagnosis::minimal() const {
  if (outcome != Outcome::blocked || families.empty()) return false;
  return std::all_of(families.begin(), families.end(), [](const BlockingFamily& b) { return b.proven; });
}

Diagnosis find_blocking_rules(const ChannelModel& cm, const TVInfo& tv_info, const std::vector<ShowInfo>& shows,
                              const DiagnosisOptions& options) {
  const Deadline deadline(options.limits);
  const ChannelFamilies cf = channel_families(cm);
  const Units units = channel_units(cm, tv_info, shows);
  Diagnosis d;
  // What the bounds settle needs no search; when a plan shows them to be enough, they
  // are the whole answer. Their numbers of the budget come from the bounds too, before
  // the searches take the time that is left.
  const SingleNumberCauses causes = single_number_causes(cm, shows);
  d.families = causes.families;
  std::optional<BudgetReach> budget;
  if (!d.families.empty()) {
    d.outcome = Diagnosis::Outcome::blocked;
    if (options.measure_least_changes) {
      budget_numbers(cm, shows, causes, d);
      if (d.families.size() >= 2) budget = budget_reach(cm, shows, {});
    }
  }
  if (d.families.empty()) {
    Search(cm, cf, shows, units, options, deadline, causes).run(d);
  } else if (causes.witness.empty()) {
    // What else must change, the bounds' families changed. Families that the search
    // could not show needed in its time would only guess beside the bounds' certain ones:
    // they are left out, and the answer says that it may not be enough.
    const bool had_plan = Search(cm, cf, shows, units, options, deadline, causes).run(d);
    const std::size_t named = d.families.size();
    std::erase_if(d.families, [](const BlockingFamily& b) { return !b.bound && !b.proven; });
    d.may_need_more = !had_plan || d.families.size() < named;
  }
  if (d.outcome == Diagnosis::Outcome::blocked && options.measure_least_changes) {
    tighten_bounds(cm, cf, shows, causes, options.integral, deadline, tighten_share * deadline.remaining(), d);
    refine_least_changes(cm, cf, tv_info, shows, options.integral, deadline, d);
    if (d.families.size() >= 2) d.budget_alone = budget_alone(cm, cf, budget, options.integral, deadline, d);
  }
  d.seconds = deadline.elapsed();
  return d;
}

}  // namespace spotplan::diagnosis
