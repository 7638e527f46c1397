#include "inputs/config_names.h"

#include <fmt/format.h>

#include <map>

#include "inputs/text.h"
#include "runlog/log.h"

namespace spotplan {

std::optional<std::string> member_named(const Json& object, const std::string& key) {
  if (const auto exact = object.find(key); exact != object.end()) return key;
  for (const auto& [name, value] : object.items()) {
    if (normalize_text(name) == key) return name;
  }
  return std::nullopt;
}

void refuse_names_alike(const Json& conf) {
  for (const char* section : {"tv_sheet_mappings", "sheet_plan_mappings"}) {
    const auto members = conf.find(section);
    if (members == conf.end() || !members->is_object()) continue;
    std::map<std::string, std::string> first_of;  // normalised form to the first name of that form
    for (const auto& [name, value] : members->items()) {
      const std::string key = normalize_text(name);
      const auto [earlier, inserted] = first_of.emplace(key, name);
      if (!inserted) {
        fail(
            fmt::format("config.json: members \"{}\" and \"{}\" of \"{}\" are the same name \"{}\" in normalised "
                        "form; keep one of them",
                        earlier->second, name, section, key));
      }
    }
  }
}

}  // namespace spotplan
