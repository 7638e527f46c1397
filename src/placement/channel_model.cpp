#include "placement/channel_model.h"

#include <fmt/format.h>

#include <algorithm>

#include "inputs/text.h"
#include "placement/campaign_calendar.h"
#include "placement/model_steps.h"
#include "runlog/log.h"

namespace spotplan {
namespace {

// The readers guarantee these; a record that breaks them ends the run instead of
// reading past the end of a vector.
void check_show_rows(const std::string& tv, const std::vector<ShowInfo>& shows, int day_cnt, int spot_cnt) {
  for (const ShowInfo& show : shows) {
    const auto days = static_cast<std::size_t>(day_cnt);
    if (show.allowed_dates.size() != days || show.preselected_spots.size() != days) {
      log_error(
          fmt::format("Show {} of tv {} has {} allowed dates and {} preselection entries, expected {} (one per "
                      "campaign day).",
                      show.name, tv, show.allowed_dates.size(), show.preselected_spots.size(), day_cnt));
    }
    for (int p : show.preselected_spots) {
      if (p < -1 || p >= spot_cnt) {
        log_error(fmt::format("Show {} of tv {} preselects spot index {}, but the brief has {} spots.", show.name, tv,
                              p, spot_cnt));
      }
    }
  }
}

void create_placement_variables(ChannelModel& cm) {
  cm.model.variables.reserve(cm.placement(cm.show_cnt, 0, 0) + static_cast<std::size_t>(2 * cm.day_cnt + 2));
  for (int i = 0; i < cm.show_cnt; ++i) {
    for (int j = 0; j < cm.day_cnt; ++j) {
      for (int k = 0; k < cm.spot_cnt; ++k) lp::add_binary(cm.model, fmt::format("x_{}_{}_{}", i, j, k));
    }
  }
}

lp::LinearExpr selling_value_of(const ChannelModel& cm) {
  lp::LinearExpr value;
  value.terms.reserve(cm.placement(cm.show_cnt, 0, 0));
  for (int i = 0; i < cm.show_cnt; ++i) {
    for (int j = 0; j < cm.day_cnt; ++j) {
      for (int k = 0; k < cm.spot_cnt; ++k) {
        value.add(cm.x(i, j, k), cm.rules.selling_price(i, k));
      }
    }
  }
  return value;
}

}  // namespace

std::string model_name(const std::string& tv) {
  std::string name = tv + "-model";
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

ChannelModel build_channel_model(const std::string& tv, const BriefInfo& brief,
                                 const std::vector<ShowInfo>& shows_info) {
  log_file_only(fmt::format("Solving TV {}.", tv));
  ChannelModel cm;
  cm.model.name = model_name(tv);

  if (!brief.start_date || !brief.end_date) {
    log_error(fmt::format("The brief has no start or end date, so tv {} cannot be planned.", tv));
  }
  if (*brief.end_date < *brief.start_date) {
    log_error(fmt::format("The brief's end date {} is before its start date {}, so tv {} cannot be planned.",
                          text_form(*brief.end_date), text_form(*brief.start_date), tv));
  }
  if (brief.tvs_info.find(tv) == brief.tvs_info.end())
    log_error(fmt::format("TV {} is not one of the brief's channels.", tv));

  cm.spot_cnt = static_cast<int>(brief.spots_info.size());
  cm.day_cnt = campaign_day_count(*brief.start_date, *brief.end_date);
  cm.show_cnt = static_cast<int>(shows_info.size());
  check_show_rows(tv, shows_info, cm.day_cnt, cm.spot_cnt);
  cm.rules = channel_rules(tv, brief, shows_info);
  create_placement_variables(cm);
  cm.selling_value = selling_value_of(cm);

  model_steps::Channel c{tv, brief, shows_info, *brief.start_date, cm};
  using namespace model_steps;
  one_spot_per_show_and_day(c);
  show_dates_and_weekdays(c);
  flight_dates(c);
  channel_pause(c);
  preselected_spots(c);
  budget_window(c);
  spot_caps(c);
  week_caps_and_coverage(c);
  prime_time_deviation(c);
  affinity(c);
  grp_target(c);
  daily_counts(c);
  find_forbidden_days(c);
  daily_differences(c);
  three_day_cap(c);
  per_show_maximum(c);
  objective(c);
  return cm;
}

}  // namespace spotplan
