#include "inputs/config_members.h"

#include <fmt/format.h>
#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "inputs/text.h"
#include "runlog/log.h"
#include "runlog/shown_text.h"

namespace spotplan {
namespace {

constexpr std::array top_level = std::to_array<std::string_view>({
    "brief",
    "tv_groups",
    "tv_sheet_mappings",
    "sheet_plan_mappings",
});

constexpr std::array brief = std::to_array<std::string_view>({
    "advertiser_name_row",
    "advertiser_name_col",
    "brand_name_row",
    "brand_name_col",
    "campaign_name_row",
    "campaign_name_col",
    "start_date_row",
    "start_date_col",
    "end_date_row",
    "end_date_col",
    "budget_eur_row",
    "budget_eur_col",
    "exch_rate_row",
    "exch_rate_col",
    "spots_info_row_start",
    "spots_info_name_col",
    "spot_labels",
    "spots_info_duration_col",
    "spots_info_share_col",
    "spots_info_start_date_col",
    "spots_info_end_date_col",
    "tv_info_name_col",
    "tv_info_name_row_header",
    "tv_info_name_row_end",
    "tv_info_cpp_selling_eur_col",
    "tv_info_budget_eur_col",
    "tv_info_share_col",
    "tv_info_scoef_selling_col",
    "tv_info_pcoef_col",
    "tv_info_grp_col",
    "tv_info_sov_col",
    "tv_info_aff_col",
    "tv_info_trp_col",
    "tv_info_pause_start_date_col",
    "tv_info_pause_end_date_col",
    "tv_info_tvc_scaling_col",
    "day_part_col",
    "day_part_row_header",
    "weekly_grp_budgets_col",
    "tv_show_params_col",
    "tv_show_param_max_spots_in_3_days",
});

constexpr std::array plan_layout = std::to_array<std::string_view>({
    "col_tv",
    "row_show_header",
    "col_show",
    "no_time",
    "col_time_int",
    "only_start_time",
    "col_allowed_days",
    "col_pt",
    "col_header_cpp_coef",
    "col_header_cpp_target_coef",
    "col_header_k2_coef",
    "col_header_k3_coef",
    "col_plan_start",
    "color_to_avoid",
});

constexpr std::array ignored_plan_layout = std::to_array<std::string_view>({
    "time_format",
});

// Names longer than this are never offered nor matched as slips of one another: the
// comparison costs the product of the lengths.
constexpr std::size_t longest_compared_name = 256;

// The characters of a UTF-8 text, so that a letter beyond ASCII or a dash counts as one
// edit; bytes that are not UTF-8 count one each.
std::u32string characters(std::string_view text) {
  std::u32string out;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  std::size_t pos = 0;
  while (pos < text.size()) {
    utf8proc_int32_t codepoint = 0;
    const auto length = utf8proc_iterate(bytes + pos, static_cast<utf8proc_ssize_t>(text.size() - pos), &codepoint);
    out.push_back(length <= 0 ? static_cast<char32_t>(bytes[pos]) : static_cast<char32_t>(codepoint));
    pos += length <= 0 ? 1 : static_cast<std::size_t>(length);
  }
  return out;
}

// Edits (insertions, deletions, substitutions, swaps of neighbours) that turn a into b.
std::size_t edit_distance(const std::u32string& a, const std::u32string& b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t substitution = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + substitution});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

bool is_known(std::string_view name, std::span<const std::string_view> known) {
  return std::find(known.begin(), known.end(), name) != known.end();
}

std::string unused_message(const std::string& path, std::optional<std::string_view> nearest) {
  if (nearest) {
    return fmt::format("config.json: member {} is not used by spotplan; did you mean \"{}\"?", path,
                       shown_text(*nearest));
  }
  return fmt::format("config.json: member {} is not used by spotplan", path);
}

// The members of one section ("brief", a plan layout) that are not known.
void warn_in_section(const std::string& section, const Json& members, std::span<const std::string_view> known,
                     std::span<const std::string_view> accepted) {
  if (!members.is_object()) return;  // the reader of the section says what is wrong with it
  for (const auto& [name, value] : members.items()) {
    if (is_known(name, known) || is_known(name, accepted) || is_comment_member(name)) continue;
    log_warning(
        unused_message(fmt::format("\"{}\".\"{}\"", shown_text(section), shown_text(name)), nearest_name(name, known)));
  }
}

// The plan layouts: the top-level members that the values of sheet_plan_mappings name.
std::vector<std::string> named_layouts(const Json& conf) {
  std::vector<std::string> layouts;
  if (const auto mappings = conf.find("sheet_plan_mappings"); mappings != conf.end() && mappings->is_object()) {
    for (const auto& [sheet, layout] : mappings->items()) {
      if (layout.is_string() && !is_comment_name(sheet)) layouts.push_back(layout.get<std::string>());
    }
  }
  return layouts;
}

enum class TopLevel {
  read,          // a fixed member, a plan layout or a comment
  other_sheets,  // an object that nothing names: a plan layout kept for sheets of other plans
  unused,        // anything else: a typo, or a member meant for another program
};

struct TopLevelMember {
  TopLevel kind;
  std::optional<std::string_view> nearest;  // for an unused member, the name it may be a typo of
};

// What a top-level member is. An object counts as a typo only when its name is near a name
// that the program needs and does not find (a fixed member or a named plan layout that is
// missing); near one that is there, it is a layout of its own.
TopLevelMember classify_top_level(const Json& conf, const std::string& name, const Json& value,
                                  const std::vector<std::string>& layouts) {
  const auto named = [&](std::string_view n) { return std::find(layouts.begin(), layouts.end(), n) != layouts.end(); };
  if (is_known(name, top_level) || named(name) || is_comment_member(name)) return {TopLevel::read, {}};
  std::vector<std::string_view> candidates;
  for (const std::string_view fixed : top_level) {
    if (!value.is_object() || !conf.contains(fixed)) candidates.push_back(fixed);
  }
  for (const std::string& layout : layouts) {
    if (!value.is_object() || !conf.contains(layout)) candidates.push_back(layout);
  }
  const auto nearest = nearest_name(name, candidates);
  if (value.is_object() && !nearest) return {TopLevel::other_sheets, {}};
  return {TopLevel::unused, nearest};
}

}  // namespace

bool is_comment_name(std::string_view name) { return name.starts_with('_') || name.starts_with("//"); }

bool is_comment_member(std::string_view name) {
  const std::string lowered = lower_case(name);
  for (const std::string_view word : {"comment", "comments", "note", "notes", "description"}) {
    if (lowered == word) return true;
  }
  return is_comment_name(name);
}

const std::span<const std::string_view> top_level_members{top_level};
const std::span<const std::string_view> brief_members{brief};
const std::span<const std::string_view> plan_layout_members{plan_layout};
const std::span<const std::string_view> ignored_plan_layout_members{ignored_plan_layout};

std::optional<std::string_view> nearest_name(std::string_view name, std::span<const std::string_view> known) {
  const std::u32string lowered = characters(lower_case(name));
  if (lowered.size() > longest_compared_name) return std::nullopt;
  // About one slip in four letters, and never more than three: further apart, a name is
  // more likely meant for something else than mistyped.
  const std::size_t close = std::clamp<std::size_t>(lowered.size() / 4, 1, 3);
  std::optional<std::string_view> nearest;
  std::size_t nearest_distance = close + 1;
  for (const std::string_view candidate : known) {
    const std::u32string letters = characters(candidate);
    // Names of lengths further apart than a close distance cannot be close.
    if (letters.size() > lowered.size() + close || lowered.size() > letters.size() + close) continue;
    const std::size_t distance = edit_distance(lowered, letters);
    if (distance < nearest_distance) {
      nearest = candidate;
      nearest_distance = distance;
    }
  }
  return nearest;
}

void warn_unused_members(const Json& conf) {
  if (!conf.is_object()) return;
  const std::vector<std::string> layouts = named_layouts(conf);
  for (const auto& [name, value] : conf.items()) {
    if (name == "brief") {
      warn_in_section(name, value, brief, {});
    } else if (std::find(layouts.begin(), layouts.end(), name) != layouts.end()) {
      warn_in_section(name, value, plan_layout, ignored_plan_layout);
    } else if (const TopLevelMember member = classify_top_level(conf, name, value, layouts);
               member.kind == TopLevel::unused) {
      log_warning(unused_message(fmt::format("\"{}\"", shown_text(name)), member.nearest));
    }
  }
}

std::vector<std::string> layouts_for_other_sheets(const Json& conf) {
  std::vector<std::string> others;
  if (!conf.is_object()) return others;
  const std::vector<std::string> layouts = named_layouts(conf);
  for (const auto& [name, value] : conf.items()) {
    if (classify_top_level(conf, name, value, layouts).kind == TopLevel::other_sheets) others.push_back(name);
  }
  return others;
}

}  // namespace spotplan
