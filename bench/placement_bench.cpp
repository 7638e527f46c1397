// Building and solving generated channels of realistic size: 20, 60 and 120 shows over
// the 31 days of May 2026 with 4 spots, with preselections, forbidden dates and a pause.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "inputs/records.h"
#include "lp/cbc_binding.h"
#include "lp/solver_status.h"
#include "placement/campaign_calendar.h"
#include "placement/channel_model.h"
#include "run/planning_limits.h"
#include "runlog/log.h"

namespace {

using namespace spotplan;

// A small deterministic generator, so every run plans the same channels.
struct Lcg {
  std::uint64_t state;
  double next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  }
  double between(double low, double high) { return low + (high - low) * next(); }
};

Date may(unsigned d) { return Date{std::chrono::year{2026} / std::chrono::May / std::chrono::day{d}}; }

struct Channel {
  std::string tv = "benchtv";
  BriefInfo brief;
  std::vector<ShowInfo> shows;
};

Channel generated_channel(int show_cnt) {
  constexpr int day_cnt = 31;
  constexpr int spot_cnt = 4;
  Lcg random{static_cast<std::uint64_t>(show_cnt) * 7919};
  Channel c;
  BriefInfo& brief = c.brief;
  brief.start_date = may(1);
  brief.end_date = may(31);
  brief.pt_share = 0.35;
  brief.max_same_show_in_3_days = 2;
  const double durations[spot_cnt] = {30, 20, 15, 30};
  for (int k = 0; k < spot_cnt; ++k) {
    SpotInfo spot;
    spot.lab = std::string(1, static_cast<char>('A' + k));
    spot.duration = durations[k];
    spot.share = 0.26;
    spot.spot_start_date = k == 3 ? may(10) : may(1);
    spot.spot_end_date = may(31);
    brief.spots_info.push_back(spot);
  }
  for (int j = 0; j < day_cnt; ++j) {
    const auto week = static_cast<std::int64_t>(iso_week_number(may(1) + std::chrono::days{j}));
    brief.week_budgets_share[week] += 1.0 / day_cnt;
  }

  TVInfo tv;
  tv.name = "Bench TV";
  tv.cpp_selling_eur = 500.0;
  tv.scoef_selling = 1.1;
  tv.cpp_buying_pt_eur = 380.0;
  tv.cpp_buying_npt_eur = 300.0;
  tv.scoef_buying = 1.0;
  tv.tvc_scaling = Number(0.7);
  tv.target_aff = 0.9;
  tv.pause_start = DateTime{may(20) + std::chrono::hours{12}};
  tv.pause_end = DateTime{may(22) + std::chrono::hours{8}};

  double price_sum = 0.0;
  double grp_sum = 0.0;
  for (int i = 0; i < show_cnt; ++i) {
    ShowInfo show;
    show.name = "Show " + std::to_string(i);
    show.pt = i % 3 == 0;
    show.allowed_days = i % 5 == 4 ? std::set<int>{1, 2, 3, 4, 5} : std::set<int>{1, 2, 3, 4, 5, 6, 7};
    show.allowed_dates.assign(day_cnt, true);
    for (int j = 0; j < day_cnt; ++j) show.allowed_dates[static_cast<std::size_t>(j)] = random.next() > 0.1;
    show.cpp_coef = random.between(0.5, 3.0);
    show.cpp_target_coef = show.cpp_coef * random.between(0.7, 1.3);
    show.k2_coef = random.between(0.9, 1.1);
    show.k3_coef = random.between(0.95, 1.05);
    show.preselected_spots.assign(day_cnt, -1);
    price_sum += 500.0 * 1.1 * show.k2_coef * show.k3_coef * show.cpp_coef;
    grp_sum += show.cpp_coef;
    c.shows.push_back(show);
  }
  // One preselection in every tenth show, on a day it may carry spot A.
  for (int i = 0; i < show_cnt; i += 10) {
    ShowInfo& show = c.shows[static_cast<std::size_t>(i)];
    const int j = 4 + i % 7;
    show.allowed_dates[static_cast<std::size_t>(j)] = true;
    show.allowed_days.insert(iso_weekday(may(1) + std::chrono::days{j}));
    show.preselected_spots[static_cast<std::size_t>(j)] = 0;
  }
  // About one airing in four of the open slots: a budget with room to choose.
  const double mean_price = price_sum / show_cnt * 0.85;
  const double airings = show_cnt * day_cnt * 0.25;
  tv.client_budget_eur = mean_price * airings;
  tv.target_grp = Number(0.8 * grp_sum / show_cnt * airings);
  brief.tvs_info[c.tv] = tv;
  return c;
}

void use_scratch_log() {
  static const std::string name = (std::filesystem::temp_directory_path() / "placement_bench_log.txt").string();
  set_log_file_name(name);
}

void BM_BuildModel(benchmark::State& state) {
  use_scratch_log();
  const Channel c = generated_channel(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
    benchmark::DoNotOptimize(cm.model.constraints.data());
  }
}
BENCHMARK(BM_BuildModel)->Arg(20)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

// Build, hand-over to CBC and the search, one channel per iteration.
void BM_BuildAndSolve(benchmark::State& state) {
  use_scratch_log();
  const Channel c = generated_channel(static_cast<int>(state.range(0)));
  double build_ms = 0.0, handover_ms = 0.0, solve_ms = 0.0, gap = 0.0, optimal = 0.0, out_of_time = 0.0;
  double rows = 0.0, nonzeros = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const ChannelModel cm = build_channel_model(c.tv, c.brief, c.shows);
    build_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const lp::SolverOutcome outcome = lp::solve_with_cbc(cm.model, planning_limits().search, lp::SolverOptions{});
    handover_ms += outcome.handover_seconds * 1000.0;
    solve_ms += outcome.solve_seconds * 1000.0;
    gap += lp::relative_gap(outcome);
    optimal += lp::checked_status(cm.model, outcome) == lp::Status::optimal ? 1.0 : 0.0;
    out_of_time += outcome.out_of_time ? 1.0 : 0.0;
    rows = static_cast<double>(cm.model.constraints.size());
    nonzeros = 0.0;
    for (const auto& row : cm.model.constraints) nonzeros += static_cast<double>(row.terms.size());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["build_ms"] = build_ms / n;
  state.counters["handover_ms"] = handover_ms / n;
  state.counters["build_handover_ms"] = (build_ms + handover_ms) / n;
  state.counters["solve_ms"] = solve_ms / n;
  state.counters["gap"] = gap / n;
  state.counters["optimal"] = optimal / n;
  state.counters["out_of_time"] = out_of_time / n;
  state.counters["rows"] = rows;
  state.counters["nonzeros"] = nonzeros;
}
BENCHMARK(BM_BuildAndSolve)->Arg(20)->Arg(60)->Arg(120)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
