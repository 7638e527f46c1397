#include "placement/diagnosis/figures.h"

#include <fmt/format.h>

#include <cmath>

#include "inputs/plan_cells.h"
#include "inputs/text.h"

namespace spotplan::diagnosis {

std::string euros(double value) {
  const std::string digits = fmt::format("{:.2f}", std::fabs(value));
  const std::size_t point = digits.find('.');
  std::string grouped;
  for (std::size_t n = 0; n < point; ++n) {
    if (n > 0 && (point - n) % 3 == 0) grouped += ',';
    grouped += digits[n];
  }
  const bool negative = value < 0.0 && digits != "0.00";
  return (negative ? "-" : "") + grouped + digits.substr(point) + " EUR";
}

std::string one_decimal(double value) { return fmt::format("{:.1f}", value); }

double rounded_down(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // A value a hair below a round one still counts as that one.
  return std::floor(value * scale + 1e-9) / scale;
}

double rounded_up(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::ceil(value * scale - 1e-9) / scale;
}

std::string decimal(double value, int decimals) {
  std::string text = fmt::format("{:.{}f}", value, decimals);
  while (text.size() > 1 && text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
  return text;
}

std::string percent(double factor) { return fmt::format("{:g} %", 100.0 * factor); }

std::string brief_number(const Number& number) {
  return number.is_whole ? fmt::format("{}", std::llround(number.value)) : text_form(number.value);
}

std::string day_cells(const ShowInfo& show, const std::vector<int>& days) {
  if (show.sheet_name.empty() || show.row <= 0 || show.first_day_col <= 0 || days.empty()) return "";
  std::vector<std::string> cells;
  for (int j : days) cells.push_back(cell_name(show.row, show.first_day_col + j));
  return fmt::format("plan.xlsx sheet \"{}\" cell{} {}", show.sheet_name, days.size() == 1 ? "" : "s",
                     listed_in_words(cells));
}

Placement placement_of(const ChannelModel& cm, lp::VarId var) {
  const int per_show = cm.day_cnt * cm.spot_cnt;
  return {var / per_show, (var / cm.spot_cnt) % cm.day_cnt, var % cm.spot_cnt};
}

}  // namespace spotplan::diagnosis
