#include "workbook/relationships.h"

#include "workbook/errors.h"
#include "workbook/ooxml_text.h"
#include "workbook/xml_part.h"
#include "workbook/zip_package.h"

namespace spotplan::workbook {

namespace {

// Targets are URIs: "%20" stands for a blank in the part name.
std::string percent_decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_digit(text[i + 1]);
      const int low = hex_digit(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

std::string relationships_part_of(std::string_view part_name) {
  const auto slash = part_name.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? "" : part_name.substr(0, slash + 1);
  const std::string_view file = slash == std::string_view::npos ? part_name : part_name.substr(slash + 1);
  return std::string(folder) + "_rels/" + std::string(file) + ".rels";
}

std::optional<std::string> resolve_target(std::string_view source_part, std::string_view target) {
  std::string path;
  const std::string decoded = percent_decoded(target);
  if (!decoded.empty() && decoded.front() == '/') {
    path = decoded.substr(1);
  } else {
    const auto slash = source_part.rfind('/');
    path = (slash == std::string_view::npos ? std::string() : std::string(source_part.substr(0, slash + 1))) + decoded;
  }
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment == "..") {
      if (segments.empty()) return std::nullopt;
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  if (segments.empty()) return std::nullopt;
  std::string resolved;
  for (const auto& segment : segments) resolved += (resolved.empty() ? "" : "/") + segment;
  return resolved;
}

std::vector<Relationship> read_relationships(ZipPackage& package, std::string_view source_part) {
  const std::string rels_part = relationships_part_of(source_part);
  std::vector<Relationship> relationships;
  if (!package.has_part(rels_part)) return relationships;
  const auto part = read_xml_part(package, rels_part, XmlUse::read);
  const auto root = root_element(part->doc);
  for (auto node = root.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element || local_name(node) != "Relationship") continue;
    Relationship relationship;
    relationship.id = node.attribute("Id").value();
    relationship.type = node.attribute("Type").value();
    relationship.external = std::string_view(node.attribute("TargetMode").value()) == "External";
    if (!relationship.external) {
      const std::string_view target = node.attribute("Target").value();
      const auto resolved = resolve_target(source_part, target);
      if (resolved) {
        relationship.target = *resolved;
      } else {
        relationship.unfollowable = "relationship " + relationship.id + " in part " + rels_part +
                                    " points outside the package (\"" + std::string(target) + "\")";
      }
    }
    relationships.push_back(std::move(relationship));
  }
  return relationships;
}

const std::string& followed(const Relationship& relationship) {
  if (!relationship.unfollowable.empty()) throw WorkbookError(relationship.unfollowable);
  return relationship.target;
}

const Relationship* find_by_kind(const std::vector<Relationship>& relationships, std::string_view kind) {
  for (const auto& relationship : relationships) {
    const std::string_view type = relationship.type;
    if (!relationship.external && type.size() > kind.size() && type.ends_with(kind) &&
        type[type.size() - kind.size() - 1] == '/') {
      return &relationship;
    }
  }
  return nullptr;
}

const Relationship* find_by_id(const std::vector<Relationship>& relationships, std::string_view id) {
  for (const auto& relationship : relationships) {
    if (relationship.id == id) return &relationship;
  }
  return nullptr;
}

}  // namespace spotplan::workbook
