// One solve of a diagnosis model, by CBC with the placements whole or, to measure what the
// relaxation would tell, by the simplex alone; and the time limit that the solves share.
#pragma once

#include <chrono>
#include <vector>

#include "lp/linear_model.h"
#include "lp/solver_types.h"
#include "placement/channel_limits.h"
#include "placement/channel_model.h"
#include "placement/diagnosis/diagnosis_model.h"
#include "placement/diagnosis/families.h"

namespace spotplan::diagnosis {

struct Attempt {
  bool solver_failed = false;  // the solver threw or refused the model
  bool has_plan = false;       // values hold a plan that meets the model's rows
  bool finished = false;       // the search ended by itself, in time: optimal within the gap, or infeasible
  bool proven_infeasible = false;
  double objective = 0.0;
  double bound = -lp::infinity;  // no plan does better; minus infinity when the search tells nothing
  std::vector<double> values;    // one per variable
};

struct AttemptOptions {
  lp::Limits limits;
  double ratio_gap = 1e-4;
  bool integral = true;
  // A plan of the model for CBC to start from, kept when CBC finds none; may be empty.
  std::vector<double> start;
};

Attempt attempt(const lp::LinearModel& model, const AttemptOptions& options);

// The time limit of a whole diagnosis, shared by its stages, with the limits of each solve.
class Deadline {
 public:
  explicit Deadline(const DiagnosisLimits& limits) : limits_(limits), start_(std::chrono::steady_clock::now()) {}
  double elapsed() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
  double remaining() const { return limits_.seconds > elapsed() ? limits_.seconds - elapsed() : 0.0; }
  const DiagnosisLimits& limits() const { return limits_; }

 private:
  DiagnosisLimits limits_;
  std::chrono::steady_clock::time_point start_;
};

// The channel solved under a setup for at most `seconds`, cut to what the deadline leaves;
// not solved at all when that is less than the shortest solve (preprocessing the largest
// channels takes about as long). Sets `cut_short` when the time limit ended the search or
// kept it from starting. `plan`, a plan of the channel's variables, is the search's start
// when the setup lets it stand.
Attempt attempt_within(const ChannelModel& cm, const ChannelFamilies& cf, const SolveSetup& setup, double seconds,
                       double gap, bool integral, const Deadline& deadline, bool& cut_short,
                       const std::vector<double>& plan = {});

}  // namespace spotplan::diagnosis
