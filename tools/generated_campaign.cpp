#include "generated_campaign.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/plan_fixtures.h"
#include "support/xlsx_fixtures.h"

namespace spotplan::generated {
namespace {

using namespace spotplan::testing;

constexpr int year = 2026;
constexpr unsigned month = 3;
constexpr int most_groups = 4;
// A show's affinity lies below the highest; a channel without a plan asks for more.
constexpr double highest_affinity = 1.35;
constexpr double unreachable_affinity = 2.0;

struct SpotDraft {
  const char* label;
  int seconds;
  double weight;  // of the budget, before the weights of the spots in use are summed to 1
  double from;    // the flight, as fractions of the campaign's length
  double to;
};
// A whole-campaign film and shorter cuts; four of them fly on part of the campaign only.
const SpotDraft spot_drafts[] = {{"A", 30, 3.0, 0.0, 1.0}, {"B", 20, 2.0, 0.0, 1.0},  {"C", 15, 2.0, 0.15, 0.8},
                                 {"D", 30, 1.5, 0.3, 1.0}, {"E", 10, 1.0, 0.0, 0.65}, {"F", 45, 1.0, 0.0, 1.0},
                                 {"G", 20, 1.0, 0.2, 0.9}, {"H", 15, 1.0, 0.1, 1.0}};
constexpr int most_spots = static_cast<int>(std::size(spot_drafts));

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
    show.affinity = draw.uniform(0.75, highest_affinity);
    show.weekdays = weekday_sets[draw.chance(0.5) ? 0 : static_cast<int>(draw.uniform(1.0, 4.999))];
    shows.push_back(show);
  }
  return shows;
}

// Airings a show can carry in the campaign: two in any three days, on its weekdays.
double airings_in(const Show& show, int days) {
  const double weekdays = static_cast<double>((show.weekdays.size() + 1) / 2);
  return std::min(weekdays / 7.0, 2.0 / 3.0) * days;
}

// The visible shows in order, with `hidden` further rows of hidden shows spread evenly
// among them.
PlanSheetSpec channel_sheet(const std::string& name, const std::vector<Show>& shows, const std::vector<Show>& hidden,
                            int days) {
  PlanSheetSpec sheet;
  sheet.name = name;
  SheetCells& c = sheet.cells;
  c.set(1, 2, name + " - plan March 2026");
  c.set(header_row, 2, "Shows").set(header_row, 3, "Start").set(header_row, 4, "Weekdays");
  c.set(header_row, 5, "Class").set(header_row, 6, "CPP coef").set(header_row, 7, "TRP coef");
  for (int j = 0; j < days; ++j) c.set(header_row, first_day_col + j, date_time(year, month, j + 1));
  const std::size_t rows = shows.size() + hidden.size();
  std::size_t next_visible = 0;
  for (std::size_t i = 0; i < rows; ++i) {
    // Row i shows the next visible show once the visible ones are due.
    const bool visible = next_visible < shows.size() && (next_visible + 1) * rows <= (i + 1) * shows.size();
    const Show& show = visible ? shows[next_visible] : hidden[i - next_visible];
    const int row = header_row + 1 + static_cast<int>(i);
    if (visible) {
      c.set(row, 2, "Show " + std::to_string(++next_visible));
    } else {
      c.set(row, 2, "Hidden show " + std::to_string(i + 1 - next_visible));
      sheet.hide_row(row);
    }
    c.set(row, 3, TimeOfDay{std::chrono::minutes(6 * 60 + static_cast<int>(i) * 7 % (17 * 60))});
    c.set(row, 4, show.weekdays).set(row, 5, show.prime_time ? "PT" : "NPT");
    c.set(row, 6, std::round(show.cpp * 100.0) / 100.0);
    c.set(row, 7, std::round(show.cpp * show.affinity * 1000.0) / 1000.0);
  }
  return sheet;
}

}  // namespace

std::vector<SpotFlight> write_campaign(const CampaignShape& o, const std::filesystem::path& dir) {
  if (o.channels < 1 || o.shows < 1 || o.spots < 1 || o.spots > most_spots || o.days < 1 || o.days > 31 ||
      o.hidden_shows < 0)
    throw std::invalid_argument("a campaign of 1 to 31 days with 1 to 8 spots and at least one channel and show");
  const int days = o.days;
  Draw draw(o.seed);
  // A draw of its own, so that hidden rows leave the campaign's channels as they are.
  Draw hidden_draw(o.seed + 7919);
  const int group_count = std::min(most_groups, o.channels);
  // ISO weeks 9 (1 March) to 14, and how many days of each the campaign holds.
  std::vector<std::pair<int, int>> weeks;
  for (int day = 1; day <= days; ++day) {
    const int week = day == 1 ? 9 : 10 + (day - 2) / 7;
    if (weeks.empty() || weeks.back().first != week) weeks.push_back({week, 0});
    ++weeks.back().second;
  }
  const BriefShape shape{.spots = o.spots, .channels = o.channels, .weeks = static_cast<int>(weeks.size())};
  const BriefRows rows = brief_rows(shape);
  SheetCells brief = brief_cells(shape);
  brief.set(4, 3, date_time(year, month, 1)).set(5, 3, date_time(year, month, static_cast<unsigned>(days)));
  double weights = 0.0;
  for (int k = 0; k < o.spots; ++k) weights += spot_drafts[k].weight;
  std::vector<SpotFlight> flights;
  for (int k = 0; k < o.spots; ++k) {
    const SpotDraft& spot = spot_drafts[k];
    SpotFlight flight{spot.label, 1 + static_cast<int>(std::floor(spot.from * (days - 1))),
                      1 + static_cast<int>(std::ceil(spot.to * (days - 1)))};
    const int row = rows.first_spot + k;
    brief.set(row, brief_col("spots_info_duration_col"), std::int64_t{spot.seconds});
    brief.set(row, brief_col("spots_info_share_col"), spot.weight / weights);
    brief.set(row, brief_col("spots_info_start_date_col"),
              date_time(year, month, static_cast<unsigned>(flight.first_day)));
    brief.set(row, brief_col("spots_info_end_date_col"),
              date_time(year, month, static_cast<unsigned>(flight.last_day)));
    flights.push_back(flight);
  }
  // Each week's GRP budget in proportion to its days in the campaign.
  for (std::size_t w = 0; w < weeks.size(); ++w) {
    const int col = brief_col("weekly_grp_budgets_col") + 1 + static_cast<int>(w);
    brief.set(rows.day_part, col, std::int64_t{weeks[w].first});
    brief.set(rows.day_part + 1, col, weeks[w].second * 10.0);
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
    double airings = 0.0;   // that the shows can carry
    double capacity = 0.0;  // what they sell for, a spot being 0.8 of a 30-second one on average
    double grps = 0.0;
    double trps = 0.0;
    for (const Show& show : shows) {
      airings += airings_in(show, days);
      capacity += airings_in(show, days) * show.cpp * cpp_selling * 0.8;
      grps += show.cpp;
      trps += show.cpp * show.affinity;
    }
    // One airing in eight; on a small channel enough for six airings of each spot, up to
    // half of what the shows carry.
    const double bought = std::max(airings / 8.0, std::min(6.0 * o.spots, airings / 2.0));
    const int row = rows.first_channel + n - 1;
    brief.set(row, brief_col("tv_info_cpp_selling_eur_col"), cpp_selling);
    brief.set(row, brief_col("tv_info_budget_eur_col"), std::round(capacity / airings * bought / 100.0) * 100.0);
    brief.set(row, brief_col("tv_info_scoef_selling_col"), std::round(draw.uniform(0.9, 1.2) * 100.0) / 100.0);
    brief.clear(row, brief_col("tv_info_grp_col"));
    brief.set(row, brief_col("tv_info_aff_col"),
              o.infeasible ? unreachable_affinity : std::floor(0.95 * trps / grps * 1000.0) / 1000.0);
    brief.set(row, brief_col("tv_info_tvc_scaling_col"), std::int64_t{1});
    groups["group" + std::to_string((n - 1) % group_count + 1)].push_back(key);
    sheets[key] = name;
    layouts[key] = "plan";
    const std::vector<Show> hidden = draw_shows(hidden_draw, o.hidden_shows);
    plan.push_back(channel_sheet(name, shows, hidden, days));
  }
  Json config = config_with_groups(groups);
  for (int k = 0; k < most_spots; ++k)
    config["brief"]["spot_labels"][static_cast<std::size_t>(k)] = spot_drafts[k].label;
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
  return flights;
}

}  // namespace spotplan::generated
