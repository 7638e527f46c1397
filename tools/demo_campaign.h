// The example campaign of examples/demo: April 2026, three spots, three channels in two TV
// groups, a shared channel-column sheet and a header-row sheet.
#pragma once

#include <filesystem>
#include <vector>

#include "support/plan_fixtures.h"

namespace spotplan::demo {

struct DemoCampaign {
  Json config;
  testing::SheetCells brief;
  testing::SheetCells buying;
  std::vector<testing::PlanSheetSpec> plan;  // "Summary" (active), "Nova", "Citylink"
};

DemoCampaign demo_campaign();

// Writes config.json, brief.xlsx, buying_conditions.xlsx and plan.xlsx into dir.
void write_demo(const DemoCampaign& campaign, const std::filesystem::path& dir);
// Writes the cells of a brief as the example's brief.xlsx is written.
void write_demo_brief(const testing::SheetCells& brief, const std::filesystem::path& file);

}  // namespace spotplan::demo
