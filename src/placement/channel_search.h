// The start plan that CBC is offered: our own plan, built with the relaxation as a guide,
// and offered only when it lies close to the relaxation's bound. Within CBC's stopping gap
// of it, CBC stops at once or soon after. A start far off keeps CBC from running its own
// first-plan heuristics while it closes the gap: a start 88 % above the bound took CBC
// 5 s where it needed 0.5 s on its own (and, with earlier start plans, starts 6 to 8 %
// above it were slower too); CBC then searches from scratch. But on small channels whose
// shows can carry little more than the budget, the bound lies far below every plan: there
// starts 5 to 18 % above it were as good as CBC's best and took it from 30 s to 0.4 s,
// from 30 s to 11 s and from 3 s to 0.7 s.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lp/cbc_binding.h"
#include "placement/channel_limits.h"
#include "placement/channel_model.h"
#include "placement/standing_plan.h"

namespace spotplan {

// How far above the relaxation's bound, relative to it, a start plan may lie and still be
// offered.
constexpr double start_offer_margin = 0.20;

// How the start plan is used. When CBC stops at once on an offered start that lies well
// above the bound, CBC also searches without it for a short while: an offered plan keeps
// CBC's own first-plan heuristics from running, and on tight channels these can find a
// cheaper plan within seconds (on 20 shows x 4 spots CBC stopped on a start 3.2 % above
// the bound, 2.3 % dearer than the plan CBC found alone in under 2 s). On the small
// channels where CBC alone finds nothing in 30 s, the look is short and the start stays.
struct StartUse {
  double offer_margin = start_offer_margin;
  // Relative distance above the bound from which a start that CBC did not better earns the
  // second look; below it the start is as good as CBC's heuristics make theirs.
  double second_look_above = 0.02;
};

struct PreparedStart {
  std::vector<double> values;  // one per variable; empty when none was built
  bool built = false;          // a start plan meeting every row was found
  bool offered = false;        // close enough to the bound to be offered to CBC
  double plan_objective = 0.0;
  bool bounded = false;  // the relaxation was solved
  double bound = 0.0;
};

// The relaxation, solved within `relaxation_seconds`, and the start plan that it guides.
PreparedStart prepare_start(const ChannelModel& cm, double relaxation_seconds, double margin = start_offer_margin);

// CBC's search on a channel, from our start plan when one is offered. A start plan too far
// from the bound to be offered is still kept: CBC's plan stands only when it is cheaper.
// Our help must never cost a channel its plan: when CBC fails with the start plan, it searches again without
// it, and only a failure without it stands.
struct ChannelSearch {
  PreparedStart start;
  bool retried = false;      // CBC failed with the start plan and searched again without it
  bool second_look = false;  // CBC stopped on the start plan and searched again without it
  StandingPlan plan;
  std::vector<std::string> failures;  // one log line per failed call, with CBC's message
};

using CbcCall = std::function<lp::SolverOutcome(const lp::LinearModel&, const lp::Limits&, const lp::SolverOptions&)>;

// `options` are CBC's for the channel, without a start plan. The channel's time limit holds
// for its preparation and every call of CBC together. `cbc` stands in for the solver in
// tests.
ChannelSearch search_channel(const ChannelModel& cm, const std::string& tv, const ChannelLimits& limits,
                             lp::SolverOptions options, const StartUse& use = {},
                             const CbcCall& cbc = lp::solve_with_cbc);

}  // namespace spotplan
