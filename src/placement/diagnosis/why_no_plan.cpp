#include "placement/diagnosis/why_no_plan.h"

#include "placement/diagnosis/explanation.h"
#include "runlog/log.h"

namespace spotplan::diagnosis {

std::vector<std::string> tell_why_no_plan(const ChannelModel& cm, const std::string& tv, const BriefInfo& brief,
                                          const std::vector<ShowInfo>& shows, const DiagnosisOptions& options) {
  const Diagnosis d = find_blocking_rules(cm, brief.tvs_info.at(tv), shows, options);
  const Explanation e = explain(d, cm, tv, brief, shows);
  for (const Told& told : e.told) log_console_only("Warning: " + told.sentence);
  // The log repeats the warnings below its heading, each with the airings, spots or shows
  // that it concerns.
  log_file_only(e.heading);
  for (const Told& told : e.told) {
    log_file_only("Warning: " + told.sentence);
    for (const std::string& detail : told.details) log_file_only("  " + detail);
  }
  std::vector<std::string> lines;
  const std::string named = tv + ": ";
  for (const Told& told : e.told) {
    lines.push_back(told.sentence.starts_with(named) ? told.sentence.substr(named.size()) : told.sentence);
  }
  return lines;
}

}  // namespace spotplan::diagnosis
