// Finding a channel's plan sheet and layout, and the header search of coefficient columns.
#include <fmt/format.h>

#include <algorithm>

#include "inputs/config_names.h"
#include "inputs/plan_cells.h"
#include "inputs/plan_reader.h"
#include "inputs/text.h"
#include "runlog/log.h"
#include "runlog/shown_text.h"

namespace spotplan {
namespace {

constexpr int last_header_row = 1999;
constexpr int last_header_col = 199;

// For a sheet name that names no sheet: the sheet it may be a slip of, or the workbook's
// sheets when none is near.
std::string sheets_hint(const std::string& sheet_key, const workbook::Workbook& wb) {
  const std::vector<std::string> names = wb.sheet_names();
  if (std::string hint = did_you_mean(sheet_key, names, ""); !hint.empty()) return parenthesized({hint});
  std::vector<std::string> quoted;
  for (const std::string& name : names) quoted.push_back(fmt::format("\"{}\"", shown_text(name)));
  return fmt::format(" ({} has the sheet{} {})", wb.file_name(), names.size() == 1 ? "" : "s", listed_in_words(quoted));
}

}  // namespace

std::optional<ConfSheet> get_conf_sheet(const std::string& tv_name, const Json& conf, workbook::Workbook& wb,
                                        const BriefInfo* brief) {
  const Json& tv_sheets = require_object(conf, "tv_sheet_mappings", "");
  const auto tv_member = member_named(tv_sheets, tv_name);
  if (!tv_member) {
    std::vector<std::string> others = member_names(tv_sheets);
    if (brief != nullptr) {
      std::erase_if(others, [&](const std::string& name) { return brief->tvs_info.count(normalize_text(name)) != 0; });
    }
    log_warning(fmt::format("Missing sheet mapping for tv {}, so skipping it.{}", tv_name,
                            parenthesized({did_you_mean(tv_name, others, "in \"tv_sheet_mappings\"")})));
    return std::nullopt;
  }
  const std::string sheet = require_string(tv_sheets, *tv_member, "tv_sheet_mappings");
  const std::string sheet_key = normalize_text(sheet);
  const Json& sheet_plans = require_object(conf, "sheet_plan_mappings", "");
  const auto sheet_member = member_named(sheet_plans, sheet_key);
  if (!sheet_member) {
    log_warning(
        fmt::format("There is no plan configuration for sheet {}.{}", shown_text(sheet),
                    parenthesized({did_you_mean(sheet_key, member_names(sheet_plans), "in \"sheet_plan_mappings\"")})));
    return std::nullopt;
  }
  const std::string layout_name = require_string(sheet_plans, *sheet_member, "sheet_plan_mappings");
  const Json& layout = require_object(conf, layout_name, "");

  for (std::size_t index = 0; index < wb.sheet_count(); ++index) {
    workbook::Sheet& candidate = wb.sheet_at(index);
    if (normalize_text(candidate.name()) == sheet_key) return ConfSheet{&layout, &candidate};
  }
  log_warning(fmt::format("There is no sheet for name {}.{}", shown_text(sheet), sheets_hint(sheet_key, wb)));
  return std::nullopt;
}

std::optional<int> find_column_with_content(const workbook::Sheet& ws, std::string_view content) {
  const std::string wanted = normalize_text(content);
  // Rows below the sheet's last row hold no cell.
  const int last_row = std::min(last_header_row, ws.last_row());
  for (int row = 1; row <= last_row; ++row) {
    for (int col = 1; col <= last_header_col; ++col) {
      const Value value = ws.cell(row, col);
      if (!is_empty(value) && normalize_text(text_form(value)) == wanted) return col;
    }
  }
  return std::nullopt;
}

}  // namespace spotplan
