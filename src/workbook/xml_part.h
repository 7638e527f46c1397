// XML parts of a package: parsing with error locations, names without namespace prefixes,
// xsd:boolean attributes, and raw serialisation for the parts that are written back.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace spotplan::workbook {

class ZipPackage;

// How a part will be used: read once and dropped, or edited and written back unchanged
// elsewhere (comments, processing instructions and indentation kept).
enum class XmlUse { read, edit };

// A parsed part; pugixml parses in place, so the buffer lives as long as the document.
struct XmlPart {
  std::string buffer;
  pugi::xml_document doc;
};

// Reads and parses a part of the package. Throws WorkbookError naming the part, the line
// and column on malformed XML, or the reason the part cannot be read.
std::unique_ptr<XmlPart> read_xml_part(ZipPackage& package, const std::string& part_name, XmlUse use);

// The element or attribute name without its namespace prefix ("x:row" gives "row").
std::string_view local_name(const char* name);
inline std::string_view local_name(pugi::xml_node node) { return local_name(node.name()); }
// The first child element of that local name.
pugi::xml_node child_named(pugi::xml_node parent, std::string_view name);
// The document's root element.
pugi::xml_node root_element(const pugi::xml_document& doc);

// xsd:boolean: "1" and "true" are true.
bool xsd_true(pugi::xml_attribute attribute);

// The document as written back: no reindenting, its own declaration if it had one.
void write_xml(const pugi::xml_document& doc, pugi::xml_writer& writer);
std::string serialize_xml(const pugi::xml_document& doc);

}  // namespace spotplan::workbook
