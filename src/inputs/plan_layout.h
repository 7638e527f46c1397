// The members of a plan layout section that the show row walk, the reader and the writer
// consult, each checked for its JSON type when present.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "inputs/config.h"

namespace spotplan {

// The highest column number of a worksheet (XFD).
inline constexpr int max_sheet_column = 16384;

// A column number member, or nothing when absent; a value that is no column of a
// worksheet (below 1, above 16384) ends the run with a message that names the member.
std::optional<int> layout_column(const Json& m_conf, std::string_view key, const std::string& tv);
// As layout_column, but a missing member ends the run with a message that names it.
int required_layout_column(const Json& m_conf, std::string_view key, const std::string& tv);
// A whole number member taken as it is (col_allowed_days: 0 or less means no column).
std::optional<long long> layout_int(const Json& m_conf, std::string_view key, const std::string& tv);
std::optional<std::string> layout_string(const Json& m_conf, std::string_view key, const std::string& tv);
// A fill colour member (color_to_avoid) of six (RGB) or eight (ARGB) hexadecimal digits,
// as its red, green and blue in upper case ("FF0000"); another text ends the run with a
// message that names the member.
std::optional<std::string> layout_rgb(const Json& m_conf, std::string_view key, const std::string& tv);
// On when the member is true or a number equal to 1; off otherwise, also when absent.
bool layout_flag(const Json& m_conf, std::string_view key);

}  // namespace spotplan
