#pragma once

#include "inputs/records.h"

namespace spotplan {

// Ends the run when a campaign day lies in none of the brief's ISO weeks, which the week
// budgets could then not cap. Called while a channel's model is built, and by the check
// of a campaign before anything is solved.
void require_weeks_cover_campaign(const BriefInfo& brief);

}  // namespace spotplan
