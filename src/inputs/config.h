// Typed access to members of config.json; a missing member or one of the wrong JSON
// type ends the run with a message that names it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace spotplan {

using Json = nlohmann::ordered_json;

// Reads and parses the file; a missing file or invalid JSON ends the run.
Json read_config(const std::string& path);

// `where` names the object for messages: "" for the top level, "brief", "plan layout tv_plan".
// A `where` without blanks is a member name and shows as "brief"."key"; one with blanks
// is a description and shows as "key" of plan layout tv_plan.
const Json& require_member(const Json& object, std::string_view key, std::string_view where);
const Json& require_object(const Json& object, std::string_view key, std::string_view where);
long long require_int(const Json& object, std::string_view key, std::string_view where);
std::string require_string(const Json& object, std::string_view key, std::string_view where);
std::vector<std::string> require_string_array(const Json& object, std::string_view key, std::string_view where);

// Largest row and column of a worksheet.
inline constexpr int max_sheet_row = 1048576;
inline constexpr int max_sheet_col = 16384;
// A row or column number: an integer from 1 to the largest row or column of a worksheet.
int require_row(const Json& object, std::string_view key, std::string_view where);
int require_col(const Json& object, std::string_view key, std::string_view where);

// How messages show a JSON value's type: "an object", "a string", "an integer", ...
std::string json_type_phrase(const Json& value);

}  // namespace spotplan
