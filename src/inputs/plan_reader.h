#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inputs/config.h"
#include "inputs/records.h"
#include "workbook/workbook.h"

namespace spotplan {

struct ConfSheet {
  const Json* layout = nullptr;      // the plan layout section of config.json
  workbook::Sheet* sheet = nullptr;  // the channel's sheet of the workbook
};

// The channel's plan layout and sheet, or nothing after a warning that says why. A warning
// about a channel without sheet mapping suggests a member of tv_sheet_mappings whose name is
// near, of those that name no channel of `brief` when it is given.
std::optional<ConfSheet> get_conf_sheet(const std::string& tv_name, const Json& conf, workbook::Workbook& wb,
                                        const BriefInfo* brief = nullptr);

// Column of the first cell (rows 1-1999, columns 1-199) equal to content in normalised form.
std::optional<int> find_column_with_content(const workbook::Sheet& ws, std::string_view content);

// A channel's rows of its plan sheet: its shows in sheet order, each with its row, and the
// hidden rows passed over on the way, which the writer notes again as it writes.
struct ChannelRows {
  std::vector<ShowInfo> shows;
  std::vector<int> hidden_rows;
};

// The channel's show rows in sheet order; never empty (no show row ends the run).
ChannelRows read_channel_rows(const workbook::Sheet& ws, const std::string& tv, const Json& m_conf,
                              const BriefInfo& brief);
std::vector<ShowInfo> extract_tv_shows_info(const workbook::Sheet& ws, const std::string& tv, const Json& m_conf,
                                            const BriefInfo& brief);

// "20:30" gives 20.5; "None" gives nothing.
std::optional<double> fixed_time_from_string(std::string_view text);

}  // namespace spotplan
