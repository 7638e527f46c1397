// Large campaign folders drawn from a seed, for whole runs of the program: the campaign
// runs from 1 March 2026 for up to 31 days (ISO weeks 9 to 14), with up to eight spots, of
// which some fly on part of the campaign only; the channels lie in up to four TV groups,
// each channel with a plan sheet of its own. Every channel's budget buys about one airing
// in eight of what its shows could carry (on a small channel, six airings of each spot),
// and its affinity target lies below its shows' average, so that channels have a plan
// (unless the shape asks for channels without one).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace spotplan::generated {

struct CampaignShape {
  int channels = 40;
  int shows = 120;
  int spots = 5;  // 1 to 8
  int days = 31;  // 1 to 31
  unsigned seed = 1;
  // Further rows of each channel's sheet that the planner hid: shows of the channel not
  // bought this month, spread among the others. Read past, copied and saved like any row.
  int hidden_shows = 0;
  // Every channel's affinity target above that of each of its shows: no channel has a plan,
  // and none has a relaxation to build a start plan from.
  bool infeasible = false;
};

// Where the folder's plan sheets put things: "Channel 1", "Channel 2", ... with the header
// in row 3, one show per row below it, and the campaign's days from column J on.
inline constexpr int header_row = 3;
inline constexpr int first_day_col = 10;

struct SpotFlight {
  std::string label;
  int first_day = 1;  // of the campaign, counted from 1
  int last_day = 1;
};

// Writes config.json, brief.xlsx, buying_conditions.xlsx and plan.xlsx into `dir` and says
// when each spot flies.
std::vector<SpotFlight> write_campaign(const CampaignShape& shape, const std::filesystem::path& dir);

}  // namespace spotplan::generated
