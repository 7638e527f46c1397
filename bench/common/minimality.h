// Checks a diagnosis by solving: lifting every named family leaves a plan, and lifting all
// of them but any one leaves none.
#pragma once

#include <vector>

#include "lp/solver_types.h"
#include "placement/channel_model.h"
#include "placement/diagnosis/families.h"

namespace spotplan::bench {

struct MinimalityCheck {
  bool sufficient = false;        // a plan exists with every named family lifted
  std::vector<bool> each_needed;  // per named family: no plan exists with only the others lifted
  bool minimal() const;
};

// Each solve within `per_solve`.
MinimalityCheck check_minimality(const ChannelModel& cm, const std::vector<diagnosis::Family>& named,
                                 const lp::Limits& per_solve);

}  // namespace spotplan::bench
