// The diagnosis of channels without a plan, on generated channels of the benchmark's
// shapes into which one or two causes were planted: how long each diagnosis takes, which
// families it names, and whether the set is minimal, checked by solving (lifting every
// named family leaves a plan, lifting all but any one leaves none).
//
//   diagnosis_bench [--set=benchmark|large] [--only=TEXT] [--seconds=LIMIT] [--relaxed]
//                   [--size=SHOWSxSPOTS] [--no-check] [--tell]
//
// --set=large plants the causes into channels of 200 and 400 shows, six to eight spots and
// a month. --relaxed diagnoses with the linear relaxation instead of whole placements, to
// show what it would miss; the check always solves with whole placements. --size gives
// every shape that many shows and spots (400x8: the largest campaigns planners make).
// --no-check times the diagnoses alone: on the largest channels the check's own solves
// take many minutes each. --tell prints what the planner reads below each channel.
//
// The "planted" column says whether every planted cause is named and shown needed. Ends
// with the median and the slowest time, and exits with status 1 when a diagnosis takes 6
// seconds or more, misses a planted cause or, checked, is not minimal.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sched.h>

#include "common/infeasible_channels.h"
#include "common/minimality.h"
#include "placement/channel_model.h"
#include "placement/diagnosis/blocking_rules.h"
#include "placement/diagnosis/explanation.h"
#include "run/planning_limits.h"
#include "runlog/log.h"

namespace {

using namespace spotplan;
using Clock = std::chrono::steady_clock;

constexpr double seconds_allowed = 6.0;
constexpr double check_seconds = 120.0;

struct Flags {
  std::string set = "benchmark";
  bool check = true;
  std::string only;
  double seconds = diagnosis_seconds;
  bool relaxed = false;
  bool tell = false;
  int shows = 0;  // 0: the shape's own
  int spots = 0;
};

Flags parse_flags(int argc, char** argv) {
  Flags flags;
  for (int n = 1; n < argc; ++n) {
    const std::string arg = argv[n];
    if (arg.rfind("--set=", 0) == 0) flags.set = arg.substr(6);
    if (arg == "--no-check") flags.check = false;
    if (arg.rfind("--only=", 0) == 0) flags.only = arg.substr(7);
    if (arg.rfind("--seconds=", 0) == 0) flags.seconds = std::atof(arg.c_str() + 10);
    if (arg == "--relaxed") flags.relaxed = true;
    if (arg == "--tell") flags.tell = true;
    if (arg.rfind("--size=", 0) == 0) std::sscanf(arg.c_str() + 7, "%dx%d", &flags.shows, &flags.spots);
  }
  return flags;
}

// What nproc says: the cores this process may run on.
int usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

std::string named_families(const diagnosis::Diagnosis& d) {
  if (d.outcome == diagnosis::Diagnosis::Outcome::plan_exists) return "(a plan exists)";
  if (d.outcome == diagnosis::Diagnosis::Outcome::no_answer) return "(no answer)";
  std::string text;
  for (const auto& b : d.families) {
    if (!text.empty()) text += ", ";
    text += diagnosis::family_name(b.family) + (b.proven ? "" : "?");
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const Flags flags = parse_flags(argc, argv);
  set_log_file_name("/dev/null");
  int failures = 0;
  double slowest = 0.0;
  int checked = 0;
  std::vector<double> times;
  fmt::print("{:<44} {:>7} {:>6}  {:<9} {:<7} {}\n", "channel + causes", "vars", "secs", "minimal", "planted",
             "families named");
  std::vector<bench::ChannelShape> shapes = flags.set == "large" ? bench::large_shapes() : bench::benchmark_shapes();
  for (bench::ChannelShape& shape : shapes) {
    if (flags.shows > 0) shape.show_cnt = flags.shows;
    if (flags.spots > 0) shape.spot_cnt = flags.spots;
  }
  for (const bench::InfeasibleChannel& c : bench::infeasible_channels(shapes)) {
    if (!flags.only.empty() && c.name.find(flags.only) == std::string::npos) continue;
    const bench::GeneratedChannel& g = c.channel;
    const ChannelModel cm = build_channel_model(g.tv, g.brief, g.shows);
    diagnosis::DiagnosisOptions options{.limits = planning_limits().diagnosis};
    options.limits.seconds = flags.seconds;
    options.integral = !flags.relaxed;
    const auto start = Clock::now();
    const diagnosis::Diagnosis d = diagnosis::find_blocking_rules(cm, g.brief.tvs_info.at(g.tv), g.shows, options);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<diagnosis::Family> named;
    for (const auto& b : d.families) named.push_back(b.family);
    std::string verdict = "-";
    bool minimal = true;
    if (flags.check) {
      const bench::MinimalityCheck check =
          bench::check_minimality(cm, named, {.seconds = check_seconds, .grace = channel_grace});
      minimal = check.minimal();
      verdict = check.minimal() ? "yes" : check.sufficient ? "no" : "no (!suff)";
    }
    const bool planted =
        std::all_of(c.causes.begin(), c.causes.end(), [&](bench::Cause cause) { return bench::names(d, cause); });
    const bool ok = minimal && planted && seconds < seconds_allowed;
    failures += ok ? 0 : 1;
    slowest = std::max(slowest, seconds);
    times.push_back(seconds);
    ++checked;
    fmt::print("{:<44} {:>7} {:>6.2f}  {:<9} {:<7} {}{}{}\n", c.name, cm.model.variables.size(), seconds, verdict,
               planted ? "yes" : "no", d.budget_alone ? "the client budget, or: " : "", named_families(d),
               d.out_of_time ? "  [time limit]" : "");
    if (flags.tell) {
      for (const diagnosis::Told& told : diagnosis::explain(d, cm, g.tv, g.brief, g.shows).told)
        fmt::print("    {}\n", told.sentence);
    }
    std::fflush(stdout);
  }
  std::sort(times.begin(), times.end());
  const double median = times.empty() ? 0.0 : times[times.size() / 2];
  fmt::print("{} channels, {} failed, median diagnosis {:.2f} s, slowest {:.2f} s (limit {:.1f} s, nproc {})\n",
             checked, failures, median, slowest, flags.seconds, usable_cores());
  return failures == 0 ? 0 : 1;
}
