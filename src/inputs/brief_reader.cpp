#include "inputs/brief_reader.h"

#include <fmt/format.h>

#include <cmath>

#include "inputs/cell_numbers.h"
#include "inputs/number_ranges.h"
#include "inputs/plan_cells.h"
#include "inputs/text.h"
#include "runlog/log.h"
#include "runlog/shown_text.h"

namespace spotplan {
namespace {

constexpr std::string_view layout_name = "brief";
// How far the spots' shares may add up from 1 without a warning: shares typed with three
// decimals (0.333 three times) are meant to add up to 1.
constexpr double share_sum_tolerance = 0.001;

// Where every value stands in the brief; all members are required.
struct BriefLayout {
  int advertiser_name_row, advertiser_name_col;
  int brand_name_row, brand_name_col;
  int campaign_name_row, campaign_name_col;
  int start_date_row, start_date_col;
  int end_date_row, end_date_col;
  int budget_eur_row, budget_eur_col;
  int exch_rate_row, exch_rate_col;
  int spots_info_row_start, spots_info_name_col;
  std::vector<std::string> spot_labels;
  int spots_info_duration_col, spots_info_share_col, spots_info_start_date_col, spots_info_end_date_col;
  int tv_info_name_col;
  std::string tv_info_name_row_header, tv_info_name_row_end;
  int tv_info_cpp_selling_eur_col, tv_info_budget_eur_col, tv_info_share_col, tv_info_scoef_selling_col;
  int tv_info_pcoef_col, tv_info_grp_col, tv_info_sov_col, tv_info_aff_col, tv_info_trp_col;
  int tv_info_pause_start_date_col, tv_info_pause_end_date_col, tv_info_tvc_scaling_col;
  int day_part_col;
  std::string day_part_row_header;
  int weekly_grp_budgets_col;
  int tv_show_params_col;
  std::string tv_show_param_max_spots_in_3_days;
};

// Checks every member before any cell is read, in the order of the layout's table.
BriefLayout read_layout(const Json& b) {
  const auto row = [&](std::string_view key) { return require_row(b, key, layout_name); };
  const auto col = [&](std::string_view key) { return require_col(b, key, layout_name); };
  const auto text = [&](std::string_view key) { return require_string(b, key, layout_name); };
  BriefLayout l{};
  l.advertiser_name_row = row("advertiser_name_row");
  l.advertiser_name_col = col("advertiser_name_col");
  l.brand_name_row = row("brand_name_row");
  l.brand_name_col = col("brand_name_col");
  l.campaign_name_row = row("campaign_name_row");
  l.campaign_name_col = col("campaign_name_col");
  l.start_date_row = row("start_date_row");
  l.start_date_col = col("start_date_col");
  l.end_date_row = row("end_date_row");
  l.end_date_col = col("end_date_col");
  l.budget_eur_row = row("budget_eur_row");
  l.budget_eur_col = col("budget_eur_col");
  l.exch_rate_row = row("exch_rate_row");
  l.exch_rate_col = col("exch_rate_col");
  l.spots_info_row_start = row("spots_info_row_start");
  l.spots_info_name_col = col("spots_info_name_col");
  l.spot_labels = require_string_array(b, "spot_labels", layout_name);
  l.spots_info_duration_col = col("spots_info_duration_col");
  l.spots_info_share_col = col("spots_info_share_col");
  l.spots_info_start_date_col = col("spots_info_start_date_col");
  l.spots_info_end_date_col = col("spots_info_end_date_col");
  l.tv_info_name_col = col("tv_info_name_col");
  l.tv_info_name_row_header = text("tv_info_name_row_header");
  l.tv_info_name_row_end = text("tv_info_name_row_end");
  l.tv_info_cpp_selling_eur_col = col("tv_info_cpp_selling_eur_col");
  l.tv_info_budget_eur_col = col("tv_info_budget_eur_col");
  l.tv_info_share_col = col("tv_info_share_col");
  l.tv_info_scoef_selling_col = col("tv_info_scoef_selling_col");
  l.tv_info_pcoef_col = col("tv_info_pcoef_col");
  l.tv_info_grp_col = col("tv_info_grp_col");
  l.tv_info_sov_col = col("tv_info_sov_col");
  l.tv_info_aff_col = col("tv_info_aff_col");
  l.tv_info_trp_col = col("tv_info_trp_col");
  l.tv_info_pause_start_date_col = col("tv_info_pause_start_date_col");
  l.tv_info_pause_end_date_col = col("tv_info_pause_end_date_col");
  l.tv_info_tvc_scaling_col = col("tv_info_tvc_scaling_col");
  l.day_part_col = col("day_part_col");
  l.day_part_row_header = text("day_part_row_header");
  l.weekly_grp_budgets_col = col("weekly_grp_budgets_col");
  l.tv_show_params_col = col("tv_show_params_col");
  l.tv_show_param_max_spots_in_3_days = text("tv_show_param_max_spots_in_3_days");
  return l;
}

// The brief sheet with the wording of its messages.
struct BriefSheet {
  const workbook::Sheet& ws;

  // Cells right of the last column of a worksheet (the week columns may reach there) are empty.
  Value at(int row, int col) const { return row > max_sheet_row || col > max_sheet_col ? Value{} : ws.cell(row, col); }

  // "brief.xlsx cell E14: expected a number for cpp_selling_eur of tv channel1, found the text "12,5""
  [[noreturn]] void refuse(int row, int col, std::string_view expected, std::string_view field) const {
    log_error(fmt::format("{}: expected {} for {}, found {}", active_sheet_cell_place(ws, row, col), expected, field,
                          describe_value(at(row, col))));
  }

  // The same for a cell that must hold a number: a text such as "18.000" gets both its readings.
  [[noreturn]] void refuse_number(int row, int col, std::string_view expected, std::string_view field) const {
    log_error(fmt::format("{}: expected {} for {}, found {}{}", active_sheet_cell_place(ws, row, col), expected, field,
                          describe_value(at(row, col)), ambiguity_note(at(row, col))));
  }

  // ` (brief.xlsx cell D15: the number 0)`: the cell that a fixed message is about.
  std::string found_in(int row, int col) const {
    return parenthesized({cell_holding(active_sheet_cell_place(ws, row, col), at(row, col))});
  }

  // A number of the model: one out of its range is refused like a cell of the wrong kind.
  Number in_range(int row, int col, Number n, const NumberRange& range, std::string_view field) const {
    if (!range.contains(n.value)) refuse(row, col, range.phrase(), field);
    return n;
  }

  Number number(int row, int col, std::string_view field) const {
    const auto n = number_in(at(row, col));
    if (!n) refuse_number(row, col, "a number", field);
    return *n;
  }

  Number number(int row, int col, std::string_view field, const NumberRange& range) const {
    return in_range(row, col, number(row, col, field), range, field);
  }

  std::optional<Number> optional_number(int row, int col, std::string_view field, const NumberRange& range) const {
    const Value v = at(row, col);
    if (is_empty(v)) return std::nullopt;
    const auto n = number_in(v);
    if (!n) refuse_number(row, col, "a number or an empty cell", field);
    return in_range(row, col, *n, range, field);
  }

  std::optional<DateTime> optional_date_time(int row, int col, std::string_view field) const {
    const Value v = at(row, col);
    if (is_empty(v)) return std::nullopt;
    const auto* dt = std::get_if<DateTime>(&v);
    if (dt == nullptr) refuse(row, col, "a date-time or an empty cell", field);
    return *dt;
  }

  Date date(int row, int col, std::string_view field) const {
    const Value v = at(row, col);
    const auto* dt = std::get_if<DateTime>(&v);
    if (dt == nullptr) refuse(row, col, "a date-time", field);
    return std::chrono::floor<std::chrono::days>(dt->at);
  }

  std::optional<Date> optional_date(int row, int col, std::string_view field) const {
    const auto dt = optional_date_time(row, col, field);
    if (!dt) return std::nullopt;
    return std::chrono::floor<std::chrono::days>(dt->at);
  }

  // The first row from `from` down whose cell in col is exactly the marker text; the search
  // ends at the sheet's last used row.
  int find_marker(int from, int col, const std::string& marker) const {
    for (int row = from; row <= ws.last_row(); ++row) {
      if (is_text_equal(at(row, col), marker)) return row;
    }
    marker_missing(from, col, marker);
  }

  // "brief.xlsx: no cell equal to "TV channel" in column B from row 9 down"
  [[noreturn]] void marker_missing(int from, int col, const std::string& marker) const {
    const std::string letters = cell_name(1, col);
    log_error(fmt::format("{}: no cell equal to \"{}\" in column {} from row {} down", active_sheet_place(ws),
                          shown_text(marker), letters.substr(0, letters.size() - 1), from));
  }
};

std::vector<SpotInfo> read_spots(const BriefSheet& s, const BriefLayout& l, int& row) {
  std::vector<SpotInfo> spots;
  for (row = l.spots_info_row_start; !is_empty(s.at(row, l.spots_info_name_col)); ++row) {
    const Value name = s.at(row, l.spots_info_name_col);
    const std::size_t index = spots.size();
    const std::string of_spot = fmt::format("of spot \"{}\"", shown_text(text_form(name)));
    if (index >= l.spot_labels.size()) {
      log_error(
          fmt::format("{}: no label for spot \"{}\": member \"brief\".\"spot_labels\" of config.json "
                      "holds {} label{}",
                      active_sheet_cell_place(s.ws, row, l.spots_info_name_col), shown_text(text_form(name)),
                      l.spot_labels.size(), l.spot_labels.size() == 1 ? "" : "s"));
    }
    SpotInfo spot;
    spot.lab = l.spot_labels[index];
    spot.name = name;
    spot.duration = s.number(row, l.spots_info_duration_col, "duration " + of_spot, duration_range);
    spot.share = s.number(row, l.spots_info_share_col, "share " + of_spot, factor_range);
    spot.spot_start_date = s.date(row, l.spots_info_start_date_col, "spot_start_date " + of_spot);
    spot.spot_end_date = s.date(row, l.spots_info_end_date_col, "spot_end_date " + of_spot);
    spots.push_back(std::move(spot));
  }
  return spots;
}

// Shares that do not add up to 1 mostly mean a spot left out or a share mistyped: each spot
// may sell for 102 % of its share at most, so shares below 1 leave a budget that no plan
// can reach.
void warn_of_share_sum(const BriefSheet& s, const BriefLayout& l, const std::vector<SpotInfo>& spots) {
  if (spots.empty()) return;
  double sum = 0.0;
  for (const SpotInfo& spot : spots) sum += spot.share.value;
  if (std::fabs(sum - 1.0) <= share_sum_tolerance) return;
  std::string shown = fmt::format("{:.2f}", sum);
  if (shown == "1.00") shown = fmt::format("{:.3f}", sum);  // 0.998 and 1.002 do not read as 1
  const int first = l.spots_info_row_start;
  const int col = l.spots_info_share_col;
  const std::string cells = spots.size() == 1 ? "cell " + cell_name(first, col)
                                              : fmt::format("cells {} to {}", cell_name(first, col),
                                                            cell_name(first + static_cast<int>(spots.size()) - 1, col));
  log_warning(fmt::format("{}: the spot shares add up to {}, not 1 ({})", active_sheet_place(s.ws), shown, cells));
}

// The first spot shorter than the 30-second reference length, whose channels need a tvc_scaling.
const SpotInfo* short_spot(const std::vector<SpotInfo>& spots) {
  for (const SpotInfo& spot : spots) {
    if (spot.duration.value < 30) return &spot;
  }
  return nullptr;
}

// One channel row that has a name and is not package based: its TVInfo, or nothing when its
// client budget is not positive.
std::optional<TVInfo> read_channel(const BriefSheet& s, const BriefLayout& l, int row, const Value& name,
                                   const std::string& key, const SpotInfo* short_spot) {
  const std::string of_tv = " of tv " + key;
  const int budget_col = l.tv_info_budget_eur_col;
  const Value budget = s.at(row, budget_col);
  std::optional<Number> client_budget;
  if (!is_empty(budget)) {
    client_budget = number_in(budget);
    if (!client_budget) s.refuse_number(row, budget_col, "a number or an empty cell", "client_budget_eur" + of_tv);
    // A budget of 0 or less passes the channel over; only a size no budget reaches is refused.
    if (client_budget->value > amount_range.most) {
      s.refuse(row, budget_col, amount_range.phrase(), "client_budget_eur" + of_tv);
    }
  }
  if (!client_budget || client_budget->value <= 0) return std::nullopt;

  TVInfo tv;
  tv.name = key;
  tv.brief_name = trim(text_form(name));
  tv.client_budget_eur = *client_budget;
  tv.share = s.at(row, l.tv_info_share_col);
  tv.cpp_selling_eur = s.number(row, l.tv_info_cpp_selling_eur_col, "cpp_selling_eur" + of_tv, amount_range);
  tv.scoef_selling = s.number(row, l.tv_info_scoef_selling_col, "scoef_selling" + of_tv, factor_range);
  tv.pcoef = s.at(row, l.tv_info_pcoef_col);
  tv.target_grp = s.optional_number(row, l.tv_info_grp_col, "target_grp" + of_tv, amount_range);
  tv.target_sov = s.at(row, l.tv_info_sov_col);
  tv.target_aff = s.number(row, l.tv_info_aff_col, "target_aff" + of_tv, factor_range);
  tv.target_trp = s.at(row, l.tv_info_trp_col);
  tv.pause_start = s.optional_date_time(row, l.tv_info_pause_start_date_col, "pause_start" + of_tv);
  tv.pause_end = s.optional_date_time(row, l.tv_info_pause_end_date_col, "pause_end" + of_tv);
  // The length rule prices spots shorter than 30 seconds; without such a spot it is never used.
  tv.tvc_scaling = number_in(s.at(row, l.tv_info_tvc_scaling_col));
  if (tv.tvc_scaling) {
    s.in_range(row, l.tv_info_tvc_scaling_col, *tv.tvc_scaling, factor_range, "tvc_scaling" + of_tv);
  } else if (short_spot != nullptr) {
    s.refuse_number(row, l.tv_info_tvc_scaling_col, "a number",
                    fmt::format("tvc_scaling{} (spot \"{}\" is shorter than 30 seconds)", of_tv,
                                shown_text(text_form(short_spot->name))));
  }
  return tv;
}

// The channel rows from below the header row to the end row, on which `row` stops.
InsertionMap<std::string, TVInfo> read_channels(const BriefSheet& s, const BriefLayout& l, int& row,
                                                const std::vector<SpotInfo>& spots) {
  row = s.find_marker(row, l.tv_info_name_col, l.tv_info_name_row_header) + 1;
  const int first_row = row;
  const SpotInfo* shorter = short_spot(spots);
  InsertionMap<std::string, TVInfo> tvs;
  for (;; ++row) {
    if (row > s.ws.last_row()) s.marker_missing(first_row, l.tv_info_name_col, l.tv_info_name_row_end);
    const Value name = s.at(row, l.tv_info_name_col);
    if (is_text_equal(name, l.tv_info_name_row_end)) break;
    if (is_empty(name) || is_text_equal(name, "")) {
      log_warning(fmt::format("Empty TV name in brief at row {}{}", row, s.found_in(row, l.tv_info_name_col)));
      continue;
    }
    const std::string key = normalize_text(text_form(name));
    if (is_text_equal(s.at(row, l.tv_info_cpp_selling_eur_col), "package")) {
      log_warning(fmt::format("Skipping {} because it is package based -- not supported at the moment{}", key,
                              s.found_in(row, l.tv_info_cpp_selling_eur_col)));
      continue;
    }
    if (auto tv = read_channel(s, l, row, name, key, shorter)) {
      tvs[key] = std::move(*tv);  // a repeated key keeps the place of its first row
    } else {
      log_warning(fmt::format("TV budget for {} is not positive so skipping it.{}", key,
                              s.found_in(row, l.tv_info_budget_eur_col)));
    }
  }
  return tvs;
}

std::int64_t week_number(const BriefSheet& s, int row, int col) {
  const Value v = s.at(row, col);
  if (const auto* whole = std::get_if<std::int64_t>(&v)) return *whole;
  if (const auto* real = std::get_if<double>(&v)) {
    if (std::isfinite(*real) && std::fabs(*real) < 1e15) return static_cast<std::int64_t>(std::trunc(*real));
  } else if (const auto* text = std::get_if<std::string>(&v)) {
    if (const auto whole = parse_whole(*text)) return *whole;
  }
  s.refuse_number(row, col, "a whole number", "the ISO week number");
}

// Week numbers on the header row h right of "ISO week", budgets below them, as shares.
InsertionMap<std::int64_t, double> read_week_shares(const BriefSheet& s, const BriefLayout& l, int h) {
  const int label_col = l.weekly_grp_budgets_col;
  if (!is_text_equal(s.at(h, label_col), "ISO week")) {
    s.refuse(h, label_col, "the text \"ISO week\"", "the weekly GRP budgets on the day-part header row");
  }
  InsertionMap<std::int64_t, double> shares;
  double total = 0.0;
  int col = label_col + 1;
  for (; col <= label_col + 9 && !is_empty(s.at(h, col)); ++col) {
    const std::int64_t week = week_number(s, h, col);
    const double budget = s.number(h + 1, col, fmt::format("the GRP budget of ISO week {}", week), amount_range).value;
    shares[week] = budget;  // a repeated week keeps its first place; both budgets count
    total += budget;
  }
  if (shares.empty()) s.refuse(h, label_col + 1, "an ISO week number", "the first week right of \"ISO week\"");
  if (total == 0.0) {
    log_error(fmt::format("{} cells {} to {}: the weekly GRP budgets add up to 0", active_sheet_place(s.ws),
                          cell_name(h + 1, label_col + 1), cell_name(h + 1, col - 1)));
  }
  for (auto& [week, share] : shares) share /= total;
  return shares;
}

Number read_pt_share(const BriefSheet& s, const BriefLayout& l, int h) {
  const Number pt = s.number(h + 1, l.day_part_col + 1, "the prime-time share pt_share");
  if (pt.value < 0 || pt.value > 1) {
    log_error(fmt::format("PT should be positive and smaller than 1 (100%){}", s.found_in(h + 1, l.day_part_col + 1)));
  }
  return pt;
}

std::int64_t read_max_same_show(const BriefSheet& s, const BriefLayout& l, int h) {
  const int row = s.find_marker(h, l.tv_show_params_col, l.tv_show_param_max_spots_in_3_days);
  const int col = l.tv_show_params_col + 1;
  const auto n = number_in(s.at(row, col));
  if (!n || n->value != std::trunc(n->value) || std::fabs(n->value) >= 1e15) {
    s.refuse_number(row, col, "a whole number", "max_same_show_in_3_days");
  }
  return static_cast<std::int64_t>(n->value);
}

}  // namespace

BriefInfo extract_brief(const workbook::Sheet& ws, const Json& b_conf) {
  const BriefLayout l = read_layout(b_conf);
  const BriefSheet s{ws};

  BriefInfo brief;
  brief.advertiser = s.at(l.advertiser_name_row, l.advertiser_name_col);
  brief.brand = s.at(l.brand_name_row, l.brand_name_col);
  brief.campaign = s.at(l.campaign_name_row, l.campaign_name_col);
  brief.start_date = s.optional_date(l.start_date_row, l.start_date_col, "start_date");
  brief.end_date = s.optional_date(l.end_date_row, l.end_date_col, "end_date");
  brief.budget_eur = s.at(l.budget_eur_row, l.budget_eur_col);
  brief.exch_rate = s.at(l.exch_rate_row, l.exch_rate_col);

  int row = 0;
  brief.spots_info = read_spots(s, l, row);
  warn_of_share_sum(s, l, brief.spots_info);
  brief.tvs_info = read_channels(s, l, row, brief.spots_info);
  const int h = s.find_marker(row, l.day_part_col, l.day_part_row_header);
  brief.week_budgets_share = read_week_shares(s, l, h);
  brief.pt_share = read_pt_share(s, l, h);
  brief.max_same_show_in_3_days = read_max_same_show(s, l, h);
  return brief;
}

BriefPlaces brief_places(const workbook::Sheet& ws, const Json& b_conf) {
  const BriefLayout l = read_layout(b_conf);
  return {active_sheet_place(ws),
          cell_name(l.advertiser_name_row, l.advertiser_name_col),
          cell_name(l.brand_name_row, l.brand_name_col),
          cell_name(l.campaign_name_row, l.campaign_name_col),
          cell_name(l.start_date_row, l.start_date_col),
          cell_name(l.end_date_row, l.end_date_col),
          cell_name(l.spots_info_row_start, l.spots_info_name_col)};
}

}  // namespace spotplan
