// Writes a large campaign folder for runs of the whole program, drawn from a seed:
//
//   make_campaign FOLDER [--channels=40] [--shows=120] [--spots=5] [--seed=1]
//
// March 2026 (31 days, ISO weeks 9 to 14), up to six spots (two of them flying on part of
// the month), the channels in up to four TV groups, each channel with a sheet of its own. Every
// channel's budget buys about one airing in eight of what its shows could carry, and its
// affinity target lies below its shows' average, so that every channel has a plan.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "support/plan_fixtures.h"
#include "support/xlsx_fixtures.h"

namespace {

using namespace spotplan;
using namespace spotplan::testing;

constexpr int year = 2026;
constexpr unsigned month = 3;
constexpr int days = 31;
constexpr int first_day_col = 10;  // J
constexpr int header_row = 3;
constexpr int most_groups = 4;

struct Options {
  int channels = 40;
  int shows = 120;
  int spots = 5;
  unsigned seed = 1;
};

struct SpotDraft {
  int seconds;
  double share;
  unsigned first_day;
  unsigned last_day;
};
// A whole-month film, shorter cuts, two that fly on part of the month; shares sum to 1.
const SpotDraft spot_drafts[] = {{30, 0.3, 1, 31},   {20, 0.2, 1, 31}, {15, 0.2, 5, 25},
                                 {30, 0.15, 10, 31}, {10, 0.1, 1, 20}, {45, 0.05, 1, 31}};

struct Show {
  double cpp;
  double affinity;
  bool prime_time;
  std::string weekdays;
};

class Draw {
 public:
  explicit Draw(unsigned seed) : random_(seed) {}
  double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
  bool chance(double p) { return uniform(0.0, 1.0) < p; }

 private:
  std::mt19937_64 random_;
};

std::vector<Show> draw_shows(Draw& draw, int count) {
  static const char* weekday_sets[] = {"1,2,3,4,5,6,7", "1,2,3,4,5", "6,7", "1,3,5", "2,4,6"};
  std::vector<Show> shows;
  for (int i = 0; i < count; ++i) {
    Show show;
    show.prime_time = i % 10 < 3;
    show.cpp = show.prime_time ? draw.uniform(1.2, 4.0) : draw.uniform(0.15, 1.6);
    show.affinity = draw.uniform(0.75, 1.35);
    show.weekdays = weekday_sets[draw.chance(0.5) ? 0 : static_cast<int>(draw.uniform(1.0, 4.999))];
    shows.push_back(show);
  }
  return shows;
}

// Airings a show can carry in the month: two in any three days, on its weekdays.
double airings_per_month(const Show& show) {
  const double weekdays = static_cast<double>((show.weekdays.size() + 1) / 2);
  return std::min(weekdays / 7.0, 2.0 / 3.0) * days;
}

PlanSheetSpec channel_sheet(const std::string& name, const std::vector<Show>& shows) {
  PlanSheetSpec sheet;
  sheet.name = name;
  SheetCells& c = sheet.cells;
  c.set(1, 2, name + " - plan March 2026");
  c.set(header_row, 2, "Shows").set(header_row, 3, "Start").set(header_row, 4, "Weekdays");
  c.set(header_row, 5, "Class").set(header_row, 6, "CPP coef").set(header_row, 7, "TRP coef");
  for (int j = 0; j < days; ++j) c.set(header_row, first_day_col + j, date_time(year, month, j + 1));
  for (std::size_t i = 0; i < shows.size(); ++i) {
    const Show& show = shows[i];
    const int row = header_row + 1 + static_cast<int>(i);
    c.set(row, 2, "Show " + std::to_string(i + 1));
    c.set(row, 3, TimeOfDay{std::chrono::minutes(6 * 60 + static_cast<int>(i) * 7 % (17 * 60))});
    c.set(row, 4, show.weekdays).set(row, 5, show.prime_time ? "PT" : "NPT");
    c.set(row, 6, std::round(show.cpp * 100.0) / 100.0);
    c.set(row, 7, std::round(show.cpp * show.affinity * 1000.0) / 1000.0);
  }
  return sheet;
}

void write_campaign(const Options& o, const std::filesystem::path& dir) {
  Draw draw(o.seed);
  const int group_count = std::min(most_groups, o.channels);
  const BriefShape shape{.spots = o.spots, .channels = o.channels, .weeks = 6};
  const BriefRows rows = brief_rows(shape);
  SheetCells brief = brief_cells(shape);
  brief.set(4, 3, date_time(year, month, 1)).set(5, 3, date_time(year, month, days));
  double share_left = 1.0;
  for (int k = 0; k < o.spots; ++k) {
    const SpotDraft& spot = spot_drafts[k];
    const double share = k + 1 == o.spots ? share_left : spot.share;
    share_left -= share;
    const int row = rows.first_spot + k;
    brief.set(row, brief_col("spots_info_duration_col"), std::int64_t{spot.seconds});
    brief.set(row, brief_col("spots_info_share_col"), share);
    brief.set(row, brief_col("spots_info_start_date_col"), date_time(year, month, spot.first_day));
    brief.set(row, brief_col("spots_info_end_date_col"), date_time(year, month, spot.last_day));
  }
  // ISO weeks 9 to 14 with their share of the month's days.
  const int week_days[] = {1, 7, 7, 7, 7, 2};
  for (int w = 0; w < 6; ++w) {
    brief.set(rows.day_part, brief_col("weekly_grp_budgets_col") + 1 + w, std::int64_t{9 + w});
    brief.set(rows.day_part + 1, brief_col("weekly_grp_budgets_col") + 1 + w, week_days[w] * 10.0);
  }
  brief.set(rows.day_part + 1, brief_col("day_part_col") + 1, 0.35);

  Json groups = Json::object();
  Json sheets = Json::object();
  Json layouts = Json::object();
  std::vector<PlanSheetSpec> plan;
  for (int n = 1; n <= o.channels; ++n) {
    const std::string name = "Channel " + std::to_string(n);
    const std::string key = "channel" + std::to_string(n);
    const std::vector<Show> shows = draw_shows(draw, o.shows);
    const double cpp_selling = std::round(draw.uniform(400.0, 2000.0));
    double capacity = 0.0;
    double grps = 0.0;
    double trps = 0.0;
    for (const Show& show : shows) {
      capacity += airings_per_month(show) * show.cpp * cpp_selling * 0.8;
      grps += show.cpp;
      trps += show.cpp * show.affinity;
    }
    const int row = rows.first_channel + n - 1;
    brief.set(row, brief_col("tv_info_cpp_selling_eur_col"), cpp_selling);
    brief.set(row, brief_col("tv_info_budget_eur_col"), std::round(capacity / 8.0 / 100.0) * 100.0);
    brief.set(row, brief_col("tv_info_scoef_selling_col"), std::round(draw.uniform(0.9, 1.2) * 100.0) / 100.0);
    brief.clear(row, brief_col("tv_info_grp_col"));
    brief.set(row, brief_col("tv_info_aff_col"), std::floor(0.95 * trps / grps * 1000.0) / 1000.0);
    brief.set(row, brief_col("tv_info_tvc_scaling_col"), std::int64_t{1});
    groups["group" + std::to_string((n - 1) % group_count + 1)].push_back(key);
    sheets[key] = name;
    layouts[key] = "plan";
    plan.push_back(channel_sheet(name, shows));
  }
  Json config = config_with_groups(groups);
  config["tv_sheet_mappings"] = sheets;
  config["sheet_plan_mappings"] = layouts;
  config["plan"] = {{"row_show_header", "Shows"},
                    {"col_show", 2},
                    {"col_time_int", 3},
                    {"only_start_time", true},
                    {"col_allowed_days", 4},
                    {"col_pt", 5},
                    {"col_header_cpp_coef", "CPP coef"},
                    {"col_plan_start", first_day_col}};
  std::vector<GroupColumn> buying;
  for (int g = 1; g <= group_count; ++g)
    buying.push_back({"Group " + std::to_string(g), 500.0 + 40 * g, 700.0 + 40 * g});

  std::filesystem::create_directories(dir);
  std::ofstream(dir / "config.json") << config.dump(2) << '\n';
  write_brief_xlsx(dir / "brief.xlsx", brief);
  write_buying_xlsx(dir / "buying_conditions.xlsx", buying_cells(buying));
  write_plan_xlsx(dir / "plan.xlsx", plan);
}

bool parse(int argc, char** argv, Options& o, std::filesystem::path& dir) {
  for (int n = 1; n < argc; ++n) {
    const std::string arg = argv[n];
    const auto value = [&](const std::string& name, auto& out) {
      if (arg.rfind(name + "=", 0) != 0) return false;
      out = static_cast<std::remove_reference_t<decltype(out)>>(std::stol(arg.substr(name.size() + 1)));
      return true;
    };
    if (value("--channels", o.channels) || value("--shows", o.shows) || value("--spots", o.spots) ||
        value("--seed", o.seed))
      continue;
    if (arg.rfind("--", 0) == 0 || !dir.empty()) return false;
    dir = arg;
  }
  return !dir.empty() && o.channels >= 1 && o.shows >= 1 && o.spots >= 1 && o.spots <= 6;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::filesystem::path dir;
  try {
    if (!parse(argc, argv, options, dir)) {
      std::cerr << "usage: make_campaign FOLDER [--channels=N] [--shows=N] [--spots=1..6] [--seed=N]\n";
      return 2;
    }
    write_campaign(options, dir);
  } catch (const std::exception& error) {
    std::cerr << "make_campaign: " << error.what() << '\n';
    return 1;
  }
  std::cout << "make_campaign: wrote " << dir.string() << '\n';
  return 0;
}
