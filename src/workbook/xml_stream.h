// Streaming parse of the parts that can be large (sheets, shared strings) with expat, as
// they are inflated: neither their text nor a tree of it is ever held whole. pugixml has
// no streaming mode; a tree of a sheet of a million rows takes several times its text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace spotplan::workbook {

class ZipPackage;

// Where an event lies in the part's bytes: its first byte and its length (0 for the end
// of an empty element such as <row/>).
struct XmlSpan {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

class XmlStreamHandler {
 public:
  virtual ~XmlStreamHandler() = default;
  // attributes: name, value, name, value, ..., null. depth counts the root element as 1.
  virtual void start(std::string_view name, const char** attributes, int depth, XmlSpan span) = 0;
  virtual void end(std::string_view name, int depth, XmlSpan span) = 0;
  // Character data (also of CDATA sections) of the innermost open element, in pieces.
  virtual void text(std::string_view data, int depth) = 0;
  // The encoding that the XML declaration names, when there is one.
  virtual void declared_encoding(std::string_view) {}
};

// Parses the part, calling the handler; its exceptions pass through. Throws WorkbookError
// naming the part, line and column on malformed XML, and refuses a document type
// declaration, which no workbook part has, so that no entity is ever defined.
void parse_xml_stream(ZipPackage& package, const std::string& part_name, XmlStreamHandler& handler);

}  // namespace spotplan::workbook
