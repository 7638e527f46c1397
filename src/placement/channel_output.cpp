#include "placement/channel_output.h"

#include <fmt/format.h>

#include <cmath>

#include "inputs/text.h"

namespace spotplan {
namespace {

constexpr std::size_t key_width = 15;

// Pads to a number of characters, not bytes: channel keys may hold letters beyond ASCII.
std::string padded_key(const std::string& tv) {
  const std::size_t characters = character_count(tv);
  return characters >= key_width ? tv : tv + std::string(key_width - characters, ' ');
}

// Two decimals, right-aligned; the width is a minimum. A figure that is not finite, which
// only a solver failure can leave, shows as "n/a" rather than "nan" or "inf".
std::string amount(double value, int width) {
  if (!std::isfinite(value)) return fmt::format("{:>{}}", "n/a", width);
  return fmt::format("{:>{}.2f}", value, width);
}

double value_of(lp::VarId var, const std::vector<double>& values) {
  return var < 0 ? 0.0 : values[static_cast<std::size_t>(var)];
}

}  // namespace

ChannelFigures channel_figures(const ChannelModel& cm, const std::vector<double>& values) {
  const std::vector<double> empty_plan(cm.model.variables.size(), 0.0);
  const std::vector<double>& plan = values.size() == cm.model.variables.size() ? values : empty_plan;
  ChannelFigures figures;
  figures.objective = lp::evaluate(cm.model.objective, plan);
  figures.buying_cost = lp::evaluate(cm.buying_budget_objective, plan);
  figures.selling_value = lp::evaluate(cm.selling_value, plan);
  figures.pt_grps_diff = value_of(cm.pt_grps_diff, plan);
  figures.daily_diff = lp::evaluate(cm.daily_consistency_abs_diff_sum, plan);
  figures.max_grps_per_show = value_of(cm.max_grps_per_show, plan);
  return figures;
}

std::string status_line(const std::string& tv, lp::Status status) {
  return padded_key(tv) + "\t" + (lp::is_success(status) ? "Success" : "Failed");
}

std::string summary_line(const std::string& tv, lp::Status status, const ChannelFigures& f) {
  return "TV:" + padded_key(tv) + "  Status: " + std::string(lp::status_name(status)) +
         "  Obj: " + amount(f.objective, 9) + "  Buy budget:" + amount(f.buying_cost, 9) +
         "  Sell budget:" + amount(f.selling_value, 9) + "  Margin:" + amount(f.selling_value - f.buying_cost, 8) +
         "  PT grps diff:" + amount(f.pt_grps_diff, 6) + "  Daily diff:" + amount(f.daily_diff, 5) +
         "  Max grps per show:" + amount(f.max_grps_per_show, 6);
}

LabelMatrix build_label_mat(const ChannelModel& cm, const std::vector<SpotInfo>& spots,
                            const std::vector<double>& values) {
  LabelMatrix labels(static_cast<std::size_t>(cm.show_cnt),
                     std::vector<std::string>(static_cast<std::size_t>(cm.day_cnt)));
  if (values.size() != cm.model.variables.size()) return labels;
  for (int i = 0; i < cm.show_cnt; ++i) {
    for (int j = 0; j < cm.day_cnt; ++j) {
      for (int k = 0; k < cm.spot_cnt; ++k) {
        // nearbyint under the default rounding mode sends an exact half to the even neighbour.
        if (std::nearbyint(values[cm.placement(i, j, k)]) == 1.0) {
          labels[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = spots[static_cast<std::size_t>(k)].lab;
          break;
        }
      }
    }
  }
  return labels;
}

}  // namespace spotplan
