#include "placement/diagnosis/explanation.h"

#include <fmt/format.h>

#include <algorithm>

#include "placement/diagnosis/figures.h"
#include "placement/diagnosis/sentence_context.h"

namespace spotplan::diagnosis {
namespace {

std::vector<Told> told_family(const Context& c) { return c.b.bound ? told_bound(c) : std::vector{searched_family(c)}; }

// The client budget alone, first; the set's own changes follow as the other way.
Told budget_alone(const Diagnosis& d, const std::string& tv, const TVInfo& tv_info) {
  const BudgetAlone& alone = *d.budget_alone;
  const bool raise = alone.raise;
  const auto in_cents = [raise](double value) { return euros(raise ? rounded_up(value, 2) : rounded_down(value, 2)); };
  const std::string at_least = raise ? "at least" : "at most";
  std::string needs;
  std::string to;
  if (alone.bound) {
    needs = fmt::format(": a plan needs {} {}", at_least, in_cents(*alone.bound));
    to = at_least + " " + in_cents(*alone.bound);
  }
  if (alone.with_plan) {
    const std::string with_plan = in_cents(*alone.with_plan);
    const bool there = alone.bound && in_cents(*alone.bound) == with_plan;
    needs += fmt::format(", and {} exists at {}", alone.bound ? "one" : "a plan", there ? "that budget" : with_plan);
    to = with_plan;
  }
  return {fmt::format("{}: the client budget of {} is too {} for the other rules of the brief and the plan{}: {} the "
                      "client budget (brief column tv_info_budget_eur_col) to {}, or else change all of the {} rules "
                      "below",
                      tv, euros(tv_info.client_budget_eur.value), raise ? "small" : "large", needs,
                      raise ? "raise" : "lower", to, d.families.size()),
          {}};
}

std::string seconds_text(double seconds) { return fmt::format("{:.1f} s", seconds); }

std::string heading(const Diagnosis& d, const std::string& tv) {
  const std::size_t n = d.families.size();
  std::string proof = d.minimal()     ? (n == 1 ? ", shown to be needed" : ", each shown to be needed")
                      : d.out_of_time ? "; the time limit ended the search early"
                                      : "; not all of them shown to be needed";
  if (d.may_need_more) proof += "; more may have to change";
  return fmt::format(
      "Why tv {} has no plan: {}{} {} of the brief and the plan must change for a plan to exist "
      "(found in {}{})",
      tv, d.budget_alone ? "the client budget alone, or " : "", n, n == 1 ? "rule" : "rules", seconds_text(d.seconds),
      proof);
}

}  // namespace

Explanation explain(const Diagnosis& d, const ChannelModel& cm, const std::string& tv, const BriefInfo& brief,
                    const std::vector<ShowInfo>& shows) {
  Explanation e;
  switch (d.outcome) {
    case Diagnosis::Outcome::plan_exists:
      e.heading = fmt::format("Why tv {} has no plan: a plan that keeps every rule exists (found in {})", tv,
                              seconds_text(d.seconds));
      e.told.push_back({fmt::format("{}: a plan that keeps every rule exists, but the search did not find one within "
                                    "its time limit; nothing in the brief or the plan needs to change",
                                    tv),
                        {}});
      return e;
    case Diagnosis::Outcome::no_answer:
      if (d.solver_failed) {
        e.heading = fmt::format("Why tv {} has no plan: not found, the solver failed", tv);
        e.told.push_back(
            {fmt::format("{}: the solver failed while looking for the rules that keep it from a plan", tv), {}});
      } else {
        e.heading = fmt::format("Why tv {} has no plan: not found within {}", tv, seconds_text(d.seconds));
        e.told.push_back(
            {fmt::format("{}: the diagnosis could not tell within its time limit which rules keep it from a plan", tv),
             {}});
      }
      return e;
    case Diagnosis::Outcome::blocked:
      break;
  }
  e.heading = heading(d, tv);
  const ChannelFamilies cf = channel_families(cm);
  const TVInfo& tv_info = brief.tvs_info.at(tv);
  for (const BlockingFamily& b : d.families) {
    const auto f =
        static_cast<std::size_t>(std::find(cf.families.begin(), cf.families.end(), b.family) - cf.families.begin());
    Context c{d,
              cm,
              tv,
              brief,
              tv_info,
              shows,
              b,
              cf.rows[f],
              b.plan.empty() ? std::vector<double>(cm.model.constraints.size(), 0.0) : row_violations(cm, b.plan),
              d.budget_alone.has_value()};
    for (Told& told : told_family(c)) {
      if (!b.proven) told.sentence += " (not shown to be needed: the time limit ended the search)";
      // After the budget alone, each of them is part of the other way.
      if (d.budget_alone) told.sentence.insert(tv.size() + 2, "or: ");
      e.told.push_back(std::move(told));
    }
  }
  if (d.budget_alone) e.told.insert(e.told.begin(), budget_alone(d, tv, tv_info));
  if (d.may_need_more) {
    e.told.push_back(
        {fmt::format("{}: changing {} may not be enough: the time limit ended the search before a plan "
                     "showed {} to be enough",
                     tv, d.families.size() == 1 ? "this" : "these", d.families.size() == 1 ? "it" : "them"),
         {}});
  }
  return e;
}

}  // namespace spotplan::diagnosis
