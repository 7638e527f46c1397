#include "placement/diagnosis/blocking_rules.h"

#include <algorithm>
#include <cmath>

#include "placement/diagnosis/attempt.h"
#include "placement/diagnosis/diagnosis_model.h"
#include "placement/diagnosis/least_change.h"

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

class Search {
 public:
  Search(const ChannelModel& cm, const ChannelFamilies& cf, const Units& units, const DiagnosisOptions& options,
         const Deadline& deadline)
      : cm_(cm), cf_(cf), units_(units), options_(options), deadline_(deadline) {}

  void run(Diagnosis& d) {
    const std::vector<std::size_t> proposed = propose(d);
    if (d.outcome != Diagnosis::Outcome::blocked) return;
    decide(proposed, d);
    if (options_.measure_least_changes) measure(d);
  }

 private:
  Attempt solve(const SolveSetup& setup, double seconds, double gap, Diagnosis& d) const {
    return attempt_within(cm_, cf_, setup, seconds, gap, options_.integral, deadline_, d.out_of_time);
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

  // Every family elastic, priced by the keeping order: the families that the cheapest way
  // to a plan breaks.
  std::vector<std::size_t> propose(Diagnosis& d) {
    SolveSetup setup = keep_all(cf_.families.size());
    for (std::size_t f = 0; f < cf_.families.size(); ++f) {
      setup.treatment[f] = Treatment::elastic;
      setup.slack_cost[f] = slack_price(cf_.families[f]) / unit_of(cf_.families[f], units_);
    }
    const Attempt a = solve(setup, propose_share * deadline_.remaining(), propose_gap, d);
    d.solver_failed = a.solver_failed;
    std::vector<std::size_t> proposed;
    // Without a plan of the elastic copy there is nothing to start from: proposing every
    // family would only name them all as unproven.
    if (!a.has_plan) return proposed;
    for (std::size_t f = 0; f < cf_.families.size(); ++f) {
      if (breaks(f, a.values)) proposed.push_back(f);
    }
    d.outcome = proposed.empty() ? Diagnosis::Outcome::plan_exists : Diagnosis::Outcome::blocked;
    return proposed;
  }

  // Each proposed family in keeping order, the client's budget first, elastic alone with
  // the rest of the set lifted: a plan that keeps it takes it out of the set, a bound above
  // zero proves it needed. Since the set only shrinks, a family proven needed stays needed.
  void decide(const std::vector<std::size_t>& proposed, Diagnosis& d) {
    lifted_.assign(cf_.families.size(), false);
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

  // Each family of the set broken as little as it can be, the others lifted, leaving time
  // for the solves that refine some of these numbers. A family that putting back left
  // unproven may turn out not to be needed after all: it leaves the set, and the others,
  // measured with it lifted, are measured again.
  void measure(Diagnosis& d) {
    const auto solves_from = [&](std::size_t first) {
      int solves = 0;
      for (std::size_t n = first; n < d.families.size(); ++n) solves += 1 + refinement_solves(d.families[n].family);
      return solves;
    };
    for (std::size_t n = 0; n < d.families.size();) {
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
  const Units& units_;
  const DiagnosisOptions& options_;
  const Deadline& deadline_;
  std::vector<bool> lifted_;  // the families of the set, as it shrinks
};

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
  Search(cm, cf, units, options, deadline).run(d);
  if (d.outcome == Diagnosis::Outcome::blocked && options.measure_least_changes)
    refine_least_changes(cm, cf, tv_info, shows, options.integral, deadline, d);
  d.seconds = deadline.elapsed();
  return d;
}

}  // namespace spotplan::diagnosis
