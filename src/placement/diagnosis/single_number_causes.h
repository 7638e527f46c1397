// The causes that one number of a channel's rules settles, found from the rules alone,
// before any search and at every size: preselections that their own show, spot, pause or
// week rules out, or that crowd three days; preselections that alone sell for more than a
// cap allows; airings that cannot sell for the budget window's lower side; a GRP floor or
// an affinity target that no plan within the window reaches. Each is checked again with
// the others changed, to show it needed, and a plan built with all of them changed shows
// them enough.
#pragma once

#include <optional>
#include <vector>

#include "inputs/records.h"
#include "placement/channel_model.h"
#include "placement/diagnosis/blocking_rules.h"
#include "placement/diagnosis/changed_rules.h"

namespace spotplan::diagnosis {

struct SingleNumberCauses {
  std::vector<BlockingFamily> families;  // in the order of the bounds
  std::vector<RuleChange> parts;         // per family: the change that lifts its bound
  std::vector<int> bounds;               // per family: which bound found it
  RuleChange change;                     // lifts every one of them
  // A plan, one value per variable of the channel, that keeps every rule with the change:
  // the families above are enough. Empty when none was found.
  std::vector<double> witness;
};

SingleNumberCauses single_number_causes(const ChannelModel& cm, const std::vector<ShowInfo>& shows);

// Whether the bound that found family `n` still keeps every plan away with the other
// families changed and `lifted` lifted besides: the family is still shown needed.
bool still_needed(const ChannelModel& cm, const std::vector<ShowInfo>& shows, const SingleNumberCauses& causes,
                  std::size_t n, const std::vector<Family>& lifted);

// Each capped spot or week of a cause whose airings cannot reach the budget window: what
// the plan in `values` (the channel's variables) sells there, where it passes the cap.
void found_in_plan(const ChannelModel& cm, const std::vector<double>& values, BoundCause& cause);

// The client budget nearest to the brief's that the bounds leave possible, the rules
// changed by `others` besides: no plan exists at a budget between the brief's and
// `bound`; `with_plan` is a budget near it at which a plan was found.
struct BudgetReach {
  bool raise = false;
  double bound = 0.0;
  std::optional<double> with_plan;
  std::vector<double> plan;  // the plan found there, one value per variable of the channel
};
std::optional<BudgetReach> budget_reach(const ChannelModel& cm, const std::vector<ShowInfo>& shows,
                                        const RuleChange& others);

}  // namespace spotplan::diagnosis
