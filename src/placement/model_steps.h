// The steps that build a channel's model, in the order build_channel_model runs them.
// Each writes the rows of one rule from the channel's rules.
#pragma once

#include <string>
#include <vector>

#include "inputs/records.h"
#include "placement/channel_model.h"

namespace spotplan::model_steps {

struct Channel {
  const std::string& tv;
  const BriefInfo& brief;
  const std::vector<ShowInfo>& shows;
  Date start;
  ChannelModel& cm;

  const ChannelRules& rules() const { return cm.rules; }
  Date date_of(int j) const { return start + std::chrono::days{j}; }
};

// x(i, j, k) = 0.
void forbid(ChannelModel& cm, int i, int j, int k);

// Every row added since the last call states `rule`.
void tag_new_rows(ChannelModel& cm, RowRule rule);

// The GRPs of the plan: x(i, j, k) × the GRPs of an airing in show i over every placement,
// or only over the prime-time shows.
lp::LinearExpr grp_sum(const Channel& c, bool prime_time_only = false);

void one_spot_per_show_and_day(Channel& c);
void show_dates_and_weekdays(Channel& c);
void flight_dates(Channel& c);
void channel_pause(Channel& c);
void preselected_spots(Channel& c);
void budget_window(Channel& c);
void spot_caps(Channel& c);
void week_caps_and_coverage(Channel& c);
void prime_time_deviation(Channel& c);
void affinity(Channel& c);
void grp_target(Channel& c);
void daily_counts(Channel& c);
void find_forbidden_days(Channel& c);
void daily_differences(Channel& c);
void three_day_cap(Channel& c);
void per_show_maximum(Channel& c);
void objective(Channel& c);

}  // namespace spotplan::model_steps
