#include "placement/diagnosis/sentence_context.h"

#include "placement/campaign_calendar.h"

namespace spotplan::diagnosis {

std::string joined(const std::vector<std::string>& parts, const std::string& glue) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : glue) + part;
  return text;
}

bool day_open(const Context& c, int j) {
  for (const ShowInfo& show : c.shows) {
    if (show.allowed_dates[static_cast<std::size_t>(j)] && show.allowed_days.contains(iso_weekday(c.date_of(j)))) {
      return true;
    }
  }
  return false;
}

std::string above_every_show(const Context& c, double target) {
  double best_show = 0.0;
  std::string best_name;
  for (const ShowInfo& show : c.shows) {
    if (show.cpp_coef > 0.0 && show.cpp_target_coef / show.cpp_coef > best_show) {
      best_show = show.cpp_target_coef / show.cpp_coef;
      best_name = show.name;
    }
  }
  if (best_show >= target) return "";
  return fmt::format(", above every show's affinity (the highest is {}, of show {})", decimal(best_show, 3), best_name);
}

}  // namespace spotplan::diagnosis
