#include "common/minimality.h"

#include <algorithm>

#include "placement/diagnosis/attempt.h"
#include "placement/diagnosis/diagnosis_model.h"

namespace spotplan::bench {
namespace {

diagnosis::Attempt with_lifted(const ChannelModel& cm, const diagnosis::ChannelFamilies& cf,
                               const std::vector<diagnosis::Family>& lifted, const lp::Limits& limits) {
  diagnosis::SolveSetup setup = diagnosis::keep_all(cf.families.size());
  for (std::size_t f = 0; f < cf.families.size(); ++f) {
    if (std::find(lifted.begin(), lifted.end(), cf.families[f]) != lifted.end()) {
      setup.treatment[f] = diagnosis::Treatment::lift;
    }
  }
  return diagnosis::attempt(diagnosis::diagnosis_model(cm, cf, setup, true).model, {limits, 0.0, true, {}});
}

}  // namespace

bool MinimalityCheck::minimal() const {
  return sufficient && !each_needed.empty() &&
         std::all_of(each_needed.begin(), each_needed.end(), [](bool b) { return b; });
}

MinimalityCheck check_minimality(const ChannelModel& cm, const std::vector<diagnosis::Family>& named,
                                 const lp::Limits& per_solve) {
  const diagnosis::ChannelFamilies cf = diagnosis::channel_families(cm);
  MinimalityCheck check;
  check.sufficient = with_lifted(cm, cf, named, per_solve).has_plan;
  for (std::size_t n = 0; n < named.size(); ++n) {
    std::vector<diagnosis::Family> others = named;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(n));
    const diagnosis::Attempt a = with_lifted(cm, cf, others, per_solve);
    check.each_needed.push_back(a.proven_infeasible);
  }
  return check;
}

}  // namespace spotplan::bench
