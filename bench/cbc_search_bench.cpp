// CBC's search on the generated channels, with CBC's own settings and with ours (search
// arguments and start plan): wall time until CBC stops, status, objective and gap.
//
//   cbc_search_bench [--set=benchmark|sweep] [--half=tuning|held-out|all]
//                    [--settings=default|chosen|both] [--only=CHANNEL|SHAPE-]
//                    [--args="-rens on ..."] [--start=on|off] [--offer-within=MARGIN] [--second-look=off]
//                    [--check-start] [--prepare] [--write-lp=DIR] [--seconds=LIMIT]
//
// --set=benchmark: the tuning and held-out channels of the search settings; --set=sweep:
// one channel of every size planners use (10 to 400 shows, 1 to 8 spots, a week and a
// month) and a few without any plan, summed up by what the planner sees.
// --offer-within: how far above the relaxation's bound a start plan is still offered
// (1e9 offers every start plan); the "start %" column shows where each start lay, and
// "offered" whether CBC got it. A failed call of CBC prints its log line below its row.
// --second-look=off: no short search without the start plan when CBC stops on it at once.
// --prepare: only our own work before CBC's search, the relaxation and the start plan, with
// the time of each and the start plan's distance above the relaxation's bound; a total at
// the end.
// --seconds: the time limit per channel (30 s); a short one shows how searches that their
// limit interrupts are named.
//
// Channels run one after another; CBC runs in one thread.
#include <fmt/format.h>

#include <limits>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "common/channel_generator.h"
#include "lp/cbc_binding.h"
#include "lp/lp_writer.h"
#include "lp/relaxation.h"
#include "lp/solver_status.h"
#include "placement/channel_model.h"
#include "placement/channel_search.h"
#include "placement/start_plan/start_plan.h"
#include "run/planning_limits.h"
#include "runlog/log.h"

namespace {

using namespace spotplan;
using Clock = std::chrono::steady_clock;

struct Flags {
  std::string set = "benchmark";
  std::string half = "all";
  std::string settings = "both";
  std::string only;
  bool custom_args = false;
  std::vector<std::string> args;
  bool start = true;
  spotplan::StartUse use;
  bool check_start = false;
  bool prepare = false;
  std::string write_lp;
  double seconds = channel_seconds;
};

std::vector<std::string> split_words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool parse_flags(int argc, char** argv, Flags& flags) {
  for (int n = 1; n < argc; ++n) {
    const std::string arg = argv[n];
    const auto value = [&](const std::string& name) -> const char* {
      return arg.rfind(name + "=", 0) == 0 ? arg.c_str() + name.size() + 1 : nullptr;
    };
    if (const char* v = value("--set")) {
      flags.set = v;
    } else if (const char* v = value("--half")) {
      flags.half = v;
    } else if (const char* v = value("--settings")) {
      flags.settings = v;
    } else if (const char* v = value("--only")) {
      flags.only = v;
    } else if (const char* v = value("--args")) {
      flags.custom_args = true;
      flags.args = split_words(v);
    } else if (const char* v = value("--start")) {
      flags.start = std::string(v) != "off";
    } else if (const char* v = value("--offer-within")) {
      flags.use.offer_margin = std::atof(v);
    } else if (const char* v = value("--second-look")) {
      if (std::string(v) == "off") flags.use.second_look_above = std::numeric_limits<double>::infinity();
    } else if (const char* v = value("--seconds")) {
      flags.seconds = std::atof(v);
    } else if (const char* v = value("--write-lp")) {
      flags.write_lp = v;
    } else if (arg == "--check-start") {
      flags.check_start = true;
    } else if (arg == "--prepare") {
      flags.prepare = true;
    } else {
      std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
      return false;
    }
  }
  const bool half_ok = flags.half == "tuning" || flags.half == "held-out" || flags.half == "all";
  const bool settings_ok = flags.settings == "default" || flags.settings == "chosen" || flags.settings == "both";
  const bool set_ok = flags.set == "benchmark" || flags.set == "sweep";
  if (!half_ok || !settings_ok || !set_ok)
    std::fprintf(stderr,
                 "--set: benchmark or sweep; --half: tuning, held-out or all; --settings: default, chosen or both\n");
  return half_ok && settings_ok && set_ok;
}

// "--only=c20x4-tight-s3" names one channel; "--only=c20x4-tight-" every seed of a shape.
bool selected(const std::string& name, const std::string& only) {
  if (only.empty() || name == only) return true;
  return only.back() == '-' && name.rfind(only, 0) == 0;
}

struct Run {
  double seconds = 0.0;
  lp::Status status = lp::Status::undefined;
  double objective = NAN;
  double gap = NAN;
  double start_gap = NAN;  // the start plan's distance above the relaxation's bound
  bool offered = false;
  std::vector<std::string> failures;
};

bool solved(const Run& run) { return lp::is_success(run.status); }

Run run_settings(const ChannelModel& cm, const bench::GeneratedChannel& ch, bool ours, const Flags& flags) {
  const Clock::time_point begin = Clock::now();
  ChannelLimits limits = planning_limits();
  limits.search.seconds = flags.seconds;
  lp::SolverOptions options;
  options.search_arguments = ours && flags.custom_args ? flags.args : std::vector<std::string>{};
  Run run;
  StandingPlan plan;
  if (ours && flags.start) {
    // The path of the program: start plan, CBC, and CBC again without it should it fail.
    const ChannelSearch search = search_channel(cm, ch.tv, limits, options, flags.use);
    if (search.start.built && search.start.bounded)
      run.start_gap = search.start.plan_objective / search.start.bound - 1.0;
    run.offered = search.start.offered;
    run.failures = search.failures;
    plan = search.plan;
  } else {
    plan = standing_plan(cm.model, {}, false, {lp::solve_with_cbc(cm.model, limits.search, options), {}, {}});
    if (!plan.failure.empty()) run.failures.push_back(plan.failure);
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  run.status = plan.status;
  if (!plan.values.empty()) {
    run.objective = plan.objective;
    run.gap = lp::relative_gap(plan.objective, plan.bound);
  }
  return run;
}

// With CBC's cuts, heuristics and branching switched off, the plan CBC reports can only be
// the one it was offered, carried through CBC's own preprocessing. Also shows the
// relaxation's bound and how far above it the start lies.
void check_start(const ChannelModel& cm, const bench::GeneratedChannel& ch) {
  const Clock::time_point lp_begin = Clock::now();
  const lp::RelaxationOutcome relaxed = lp::solve_relaxation(cm.model, relaxation_seconds);
  const double lp_ms = 1000.0 * std::chrono::duration<double>(Clock::now() - lp_begin).count();
  const Clock::time_point begin = Clock::now();
  const std::vector<double> start = start_plan(cm, relaxed.values);
  const double build_ms = 1000.0 * std::chrono::duration<double>(Clock::now() - begin).count();
  if (start.empty()) {
    fmt::print("{:<18} no start plan ({:.0f} ms)\n", ch.name, build_ms);
    return;
  }
  lp::SolverOptions options;
  options.search_arguments = {"-cuts", "off", "-heuristicsOnOff", "off", "-maxNodes", "0"};
  options.start_values = start;
  const Clock::time_point cbc_begin = Clock::now();
  const lp::SolverOutcome with_start = lp::solve_with_cbc(cm.model, planning_limits().search, options);
  const double cbc_ms = 1000.0 * std::chrono::duration<double>(Clock::now() - cbc_begin).count();
  options.start_values.clear();
  const lp::SolverOutcome without = lp::solve_with_cbc(cm.model, planning_limits().search, options);
  const double start_objective = lp::evaluate(cm.model.objective, start);
  fmt::print(
      "{:<18} start {:>12.2f} ({:>4.0f} ms)  bound {:>12.2f} ({:>4.0f} ms, start {:+.2f} %)  CBC with it {:>12.2f} "
      "({}, {:.0f} ms)  CBC without it {} ({})\n",
      ch.name, start_objective, build_ms, relaxed.objective, lp_ms,
      100.0 * (start_objective - relaxed.objective) / relaxed.objective,
      with_start.values.empty() ? NAN : with_start.objective, lp::status_name(lp::checked_status(cm.model, with_start)),
      cbc_ms, without.values.empty() ? NAN : without.objective, lp::status_name(lp::checked_status(cm.model, without)));
  std::fflush(stdout);
}

struct Preparation {
  double relaxation_seconds = 0.0;
  double start_seconds = 0.0;
};

// The relaxation and the start plan as search_start runs them, each timed.
Preparation prepare(const ChannelModel& cm, const bench::GeneratedChannel& ch) {
  Preparation p;
  const Clock::time_point begin = Clock::now();
  const lp::RelaxationOutcome relaxed = lp::solve_relaxation(cm.model, relaxation_seconds);
  const Clock::time_point relaxed_at = Clock::now();
  const std::vector<double> start = relaxed.optimal ? start_plan(cm, relaxed.values) : std::vector<double>{};
  p.relaxation_seconds = std::chrono::duration<double>(relaxed_at - begin).count();
  p.start_seconds = std::chrono::duration<double>(Clock::now() - relaxed_at).count();
  const double objective = start.empty() ? NAN : lp::evaluate(cm.model.objective, start);
  fmt::print("{:<26} {:>11}  relaxation {:>7.3f} s {:>14}  start plan {:>7.3f} s {:>14}  {:>8}\n", ch.name,
             fmt::format("{}x{}x{}", cm.show_cnt, cm.day_cnt, cm.spot_cnt), p.relaxation_seconds,
             relaxed.optimal ? fmt::format("{:.2f}", relaxed.objective) : "none", p.start_seconds,
             start.empty() ? "none" : fmt::format("{:.2f}", objective),
             start.empty() || !relaxed.optimal
                 ? "-"
                 : fmt::format("{:+.2f} %", 100.0 * (objective / relaxed.objective - 1.0)));
  std::fflush(stdout);
  return p;
}

double median(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 == 1 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

std::string number(double v, int decimals) { return std::isnan(v) ? "-" : fmt::format("{:.{}f}", v, decimals); }

struct Row {
  std::string name;
  bool tuning = false;
  int spot_cnt = 0;
  Run ours;
  Run defaults;
};

// What the sweep must show: no channel without a cause, none lost to the start plan, and
// the start plan offered on (nearly) every channel of five or more spots that has a plan.
void print_sweep_summary(const std::vector<Row>& rows) {
  int undefined_default = 0, undefined_chosen = 0, lost = 0, many_spots = 0, offered = 0;
  std::vector<double> t_default, t_ours;
  const Row* slowest_default = &rows.front();
  const Row* slowest_ours = &rows.front();
  for (const Row& r : rows) {
    if (r.defaults.seconds > slowest_default->defaults.seconds) slowest_default = &r;
    if (r.ours.seconds > slowest_ours->ours.seconds) slowest_ours = &r;
    undefined_default += r.defaults.status == lp::Status::undefined;
    undefined_chosen += r.ours.status == lp::Status::undefined;
    if (solved(r.defaults) && !solved(r.ours)) ++lost;
    if (r.spot_cnt >= 5 && (solved(r.defaults) || solved(r.ours))) {
      ++many_spots;
      offered += r.ours.offered;
    }
    t_default.push_back(r.defaults.seconds);
    t_ours.push_back(r.ours.seconds);
  }
  fmt::print(
      "sweep: {} channels; \"Undefined\": default {}, chosen {}; planned by default but not by chosen {}; start "
      "plan offered on {} of {} channels of 5 to 8 spots that have a plan; median time default {:.2f} s, chosen "
      "{:.2f} s; slowest channel default {:.2f} s ({}), chosen {:.2f} s ({})\n",
      rows.size(), undefined_default, undefined_chosen, lost, offered, many_spots, median(t_default), median(t_ours),
      slowest_default->defaults.seconds, slowest_default->name, slowest_ours->ours.seconds, slowest_ours->name);
}

void print_summary(const std::vector<Row>& rows, const std::string& label) {
  std::vector<double> t_default, t_ours, obj_ratio;
  int lost = 0, slower = 0, worse = 0;
  for (const Row& r : rows) {
    t_default.push_back(r.defaults.seconds);
    t_ours.push_back(r.ours.seconds);
    if (solved(r.defaults) && !solved(r.ours)) ++lost;
    if (r.ours.seconds > 1.2 * r.defaults.seconds) ++slower;
    if (solved(r.defaults) && solved(r.ours)) {
      obj_ratio.push_back(r.ours.objective / r.defaults.objective);
      if (r.ours.objective > 1.01 * r.defaults.objective) ++worse;
    }
  }
  const double md = median(t_default);
  const double mo = median(t_ours);
  fmt::print(
      "{}: {} channels; median time default {:.2f} s, chosen {:.2f} s (ratio {:.3f}); "
      "median objective ratio chosen/default {:.4f}, worst {:.4f}; channels >1 % worse {}; "
      "solved by default but not by chosen {}; >20 % slower {}\n",
      label, rows.size(), md, mo, mo / md, median(obj_ratio),
      obj_ratio.empty() ? NAN : *std::max_element(obj_ratio.begin(), obj_ratio.end()), worse, lost, slower);
}

}  // namespace

int main(int argc, char** argv) {
  Flags flags;
  if (!parse_flags(argc, argv, flags)) return 2;
  const auto log_path = std::filesystem::temp_directory_path() / fmt::format("cbc_search_bench_{}.log", ::getpid());
  set_log_file_name(log_path.string());

  fmt::print("{:<26} {:<8} {:>11} {:>6} {:>6}  {:<8} {:>7} {:<16} {:>12} {:>7} {:>8} {:>7}\n", "channel", "half",
             "size", "vars", "rows", "settings", "time s", "status", "objective", "gap", "start %", "offered");
  std::vector<Row> rows;
  std::vector<double> relaxation_seconds, start_seconds;
  const std::vector<bench::GeneratedChannel> channels =
      flags.set == "sweep" ? bench::channels_of(bench::sweep_shapes()) : bench::benchmark_channels();
  for (const bench::GeneratedChannel& ch : channels) {
    const bool tuning = bench::is_tuning_seed(ch.seed);
    if ((flags.half == "tuning" && !tuning) || (flags.half == "held-out" && tuning)) continue;
    if (!selected(ch.name, flags.only)) continue;
    const ChannelModel cm = build_channel_model(ch.tv, ch.brief, ch.shows);
    if (!flags.write_lp.empty()) {
      lp::write_lp_file(cm.model, std::filesystem::path(flags.write_lp) / (ch.name + ".lp"));
      continue;
    }
    if (flags.check_start) {
      check_start(cm, ch);
      continue;
    }
    if (flags.prepare) {
      const Preparation p = prepare(cm, ch);
      relaxation_seconds.push_back(p.relaxation_seconds);
      start_seconds.push_back(p.start_seconds);
      continue;
    }
    Row row{ch.name, tuning, cm.spot_cnt, {}, {}};
    const std::string size = fmt::format("{}x{}x{}", cm.show_cnt, cm.day_cnt, cm.spot_cnt);
    for (const bool ours : {false, true}) {
      if ((ours && flags.settings == "default") || (!ours && flags.settings == "chosen")) continue;
      const Run run = run_settings(cm, ch, ours, flags);
      (ours ? row.ours : row.defaults) = run;
      fmt::print("{:<26} {:<8} {:>11} {:>6} {:>6}  {:<8} {:>7.2f} {:<16} {:>12} {:>7} {:>8} {:>7}\n", ch.name,
                 tuning ? "tuning" : "held-out", size, cm.model.variables.size(), cm.model.constraints.size(),
                 ours ? "chosen" : "default", run.seconds, lp::status_name(run.status), number(run.objective, 2),
                 number(run.gap, 4), number(100.0 * run.start_gap, 2),
                 ours && flags.start ? (run.offered ? "yes" : "no") : "");
      for (const std::string& failure : run.failures) fmt::print("    {}\n", failure);
      std::fflush(stdout);
    }
    rows.push_back(row);
  }
  if (!relaxation_seconds.empty()) {
    const auto sum = [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); };
    fmt::print("preparation of {} channels: relaxation {:.2f} s (most {:.2f} s), start plan {:.2f} s (most {:.2f} s)\n",
               relaxation_seconds.size(), sum(relaxation_seconds),
               *std::max_element(relaxation_seconds.begin(), relaxation_seconds.end()), sum(start_seconds),
               *std::max_element(start_seconds.begin(), start_seconds.end()));
  }
  if (flags.settings == "both" && !rows.empty() && flags.set == "sweep") {
    print_sweep_summary(rows);
  } else if (flags.settings == "both" && !rows.empty()) {
    std::vector<Row> tuning_rows, held_out_rows;
    for (const Row& r : rows) (r.tuning ? tuning_rows : held_out_rows).push_back(r);
    if (!tuning_rows.empty()) print_summary(tuning_rows, "tuning half");
    if (!held_out_rows.empty()) print_summary(held_out_rows, "held-out half");
    print_summary(rows, "all");
  }
  std::filesystem::remove(log_path);
  return 0;
}
