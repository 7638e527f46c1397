#include "inputs/config_names.h"

#include <fmt/format.h>

#include <map>

#include "inputs/config_members.h"
#include "inputs/text.h"
#include "runlog/log.h"
#include "runlog/shown_text.h"

namespace spotplan {

std::optional<std::string> member_named(const Json& object, const std::string& key) {
  if (const auto exact = object.find(key); exact != object.end() && !is_comment_name(key)) return key;
  for (const auto& [name, value] : object.items()) {
    if (!is_comment_name(name) && normalize_text(name) == key) return name;
  }
  return std::nullopt;
}

std::vector<std::string> member_names(const Json& object) {
  std::vector<std::string> names;
  if (!object.is_object()) return names;
  for (const auto& [name, value] : object.items()) {
    if (!is_comment_name(name)) names.push_back(name);
  }
  return names;
}

void refuse_names_alike(const Json& conf) {
  for (const char* section : {"tv_groups", "tv_sheet_mappings", "sheet_plan_mappings"}) {
    const auto members = conf.find(section);
    if (members == conf.end() || !members->is_object()) continue;
    std::map<std::string, std::string> first_of;  // normalised form to the first name of that form
    for (const std::string& name : member_names(*members)) {
      const std::string key = normalize_text(name);
      const auto [earlier, inserted] = first_of.emplace(key, name);
      if (!inserted) {
        fail(
            fmt::format("config.json: members \"{}\" and \"{}\" of \"{}\" are the same name \"{}\" in normalised "
                        "form; keep one of them",
                        shown_text(earlier->second), shown_text(name), section, shown_text(key)));
      }
    }
  }
}

std::optional<std::string> nearest_of(const std::string& key, const std::vector<std::string>& names) {
  std::vector<std::string> keys;
  keys.reserve(names.size());
  for (const std::string& name : names) keys.push_back(normalize_text(name));
  const std::vector<std::string_view> views(keys.begin(), keys.end());
  const auto nearest = nearest_name(key, views);
  if (!nearest) return std::nullopt;
  for (std::size_t i = 0; i < views.size(); ++i) {
    if (views[i].data() == nearest->data()) return names[i];
  }
  return std::nullopt;
}

std::string did_you_mean(const std::string& key, const std::vector<std::string>& names, std::string_view where) {
  const auto nearest = nearest_of(key, names);
  if (!nearest) return "";
  return fmt::format("did you mean \"{}\"{}{}?", shown_text(*nearest), where.empty() ? "" : " ", where);
}

}  // namespace spotplan
