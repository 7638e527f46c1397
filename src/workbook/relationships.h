// Relationship parts (_rels/*.rels): which part a relationship id or type points to.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spotplan::workbook {

class ZipPackage;

struct Relationship {
  std::string id;
  std::string type;    // the full type URI
  std::string target;  // the resolved part name ("xl/worksheets/sheet1.xml"); empty for external targets
  bool external = false;
  // Why the layer must not follow it (a target outside the package), or empty. Such a
  // relationship is refused only when followed: LibreOffice writes ones that nothing reads.
  std::string unfollowable;
};

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the package itself ("") "_rels/.rels".
std::string relationships_part_of(std::string_view part_name);

// The part a target names, relative to the source part's folder or absolute ("/xl/...");
// nothing when it leaves the package ("../..").
std::optional<std::string> resolve_target(std::string_view source_part, std::string_view target);

// The relationships of a part; none when its relationship part is absent. Throws
// WorkbookError on malformed XML.
std::vector<Relationship> read_relationships(ZipPackage& package, std::string_view source_part);

// The part that a relationship leads to; throws WorkbookError when it cannot be followed.
const std::string& followed(const Relationship& relationship);

// The first relationship whose type ends in "/" + kind ("worksheet", "styles").
const Relationship* find_by_kind(const std::vector<Relationship>& relationships, std::string_view kind);
const Relationship* find_by_id(const std::vector<Relationship>& relationships, std::string_view id);

}  // namespace spotplan::workbook
