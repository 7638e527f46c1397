#include "run/preselection_checks.h"

#include <fmt/format.h>

#include "inputs/plan_cells.h"
#include "inputs/text.h"
#include "placement/channel_rules.h"
#include "placement/preselection_conflicts.h"
#include "runlog/log.h"
#include "runlog/shown_text.h"

namespace spotplan {

void warn_of_impossible_preselections(const workbook::Sheet& ws, int col_plan_start, const std::string& tv,
                                      const BriefInfo& brief, const std::vector<ShowInfo>& shows) {
  const ChannelRules rules = channel_rules(tv, brief, shows);
  for (const ImpossiblePreselection& p : preselections_that_cannot_air(rules, shows)) {
    const ShowInfo& show = shows[static_cast<std::size_t>(p.airing.show)];
    std::string reasons;
    for (const Breach& breach : p.breaches) {
      reasons += (reasons.empty() ? "" : "; ") + breach_reason(rules, brief, tv, show, p.airing, breach);
    }
    log_warning(fmt::format("{}: preselected spot {} of tv {} on {} cannot air there: {}",
                            cell_place(ws, show.row, col_plan_start + p.airing.day),
                            shown_text(brief.spots_info[static_cast<std::size_t>(p.airing.spot)].lab), tv,
                            text_form(*brief.start_date + std::chrono::days{p.airing.day}), reasons));
  }
}

}  // namespace spotplan
