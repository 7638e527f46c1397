// The campaign records: plain structures built by the readers and read by the planner.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "workbook/value.h"

namespace spotplan {

// A map that iterates in insertion order; assigning to an existing key keeps its place.
template <class Key, class T>
using InsertionMap = nlohmann::ordered_map<Key, T>;

// A number as the workbook stored it: a whole number prints without a decimal point.
struct Number {
  double value = 0.0;
  bool is_whole = false;
  Number() = default;
  Number(double v) : value(v) {}  // NOLINT: a real by default
  static Number whole(std::int64_t v) {
    Number n(static_cast<double>(v));
    n.is_whole = true;
    return n;
  }
  friend bool operator==(const Number& a, const Number& b) { return a.value == b.value; }
};

struct SpotInfo {
  std::string lab;
  Value name;
  Number duration;
  Number share;
  Date spot_start_date;
  Date spot_end_date;
};

struct TVInfo {
  std::string name;  // the channel key
  // The channel as the brief writes it, for what the planner reads; the log's dump keeps
  // to the key.
  std::string brief_name;
  Number client_budget_eur;
  Value share;
  Number cpp_selling_eur;
  Number cpp_buying_npt_eur = Number::whole(0);
  Number cpp_buying_pt_eur = Number::whole(0);
  Number scoef_selling;
  Number scoef_buying = Number::whole(1);
  Value pcoef;
  std::optional<Number> target_grp;
  Value target_sov;
  Number target_aff;
  Value target_trp;
  std::optional<DateTime> pause_start;
  std::optional<DateTime> pause_end;
  std::optional<Number> tvc_scaling;
};

struct BriefInfo {
  Value advertiser;
  Value brand;
  Value campaign;
  std::optional<Date> start_date;
  std::optional<Date> end_date;
  Value budget_eur;
  Value exch_rate;
  Number pt_share;
  std::int64_t max_same_show_in_3_days = 0;
  std::vector<SpotInfo> spots_info;
  InsertionMap<std::string, TVInfo> tvs_info;
  InsertionMap<std::int64_t, double> week_budgets_share;
};

struct ShowInfo {
  std::string name;       // in lower case, as the log names it
  std::string plan_name;  // as the plan sheet writes it, for what the planner reads
  int row = 0;            // the sheet row it was read from: for messages about its cells, and
                          // the row the writer writes its labels into
  // Hours after midnight (a double), empty, or in no-time mode the placeholder date-time.
  Value time_start;
  Value time_end;
  std::set<int> allowed_days;
  std::vector<bool> allowed_dates;
  std::optional<bool> pt;
  double cpp_coef = 0.0;
  double cpp_target_coef = 0.0;
  double k2_coef = 1.0;
  double k3_coef = 1.0;
  std::vector<int> preselected_spots;
  // Where the row stands in plan.xlsx, beside `row`, for messages that name a day cell: its
  // sheet and the column of the first campaign day; empty and 0 in records made elsewhere.
  std::string sheet_name;
  int first_day_col = 0;
};

// One row per show, one spot label (or the empty text) per campaign day.
using LabelMatrix = std::vector<std::vector<std::string>>;

// Text dumps for the run log: one "{field}: {value}" line per field.
std::string dump(const SpotInfo& spot);
std::string dump(const TVInfo& tv);
std::string dump(const BriefInfo& brief);

}  // namespace spotplan
