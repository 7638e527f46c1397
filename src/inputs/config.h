// Typed access to members of config.json; a missing member or one of the wrong JSON
// type ends the run with a message that names it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace spotplan {

using Json = nlohmann::ordered_json;

// Reads and parses the file; a missing file or invalid JSON ends the run.
Json read_config(const std::string& path);

// `where` names the object for messages: "" for the top level, "brief", "plan layout tv_plan".
const Json& require_member(const Json& object, std::string_view key, std::string_view where);
const Json& require_object(const Json& object, std::string_view key, std::string_view where);
long long require_int(const Json& object, std::string_view key, std::string_view where);
std::string require_string(const Json& object, std::string_view key, std::string_view where);

}  // namespace spotplan
