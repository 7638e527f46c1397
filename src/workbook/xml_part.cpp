#include "workbook/xml_part.h"

#include <algorithm>
#include <cstring>

#include "workbook/errors.h"
#include "workbook/zip_package.h"

namespace spotplan::workbook {

namespace {

// Whitespace-only text must survive (a shared string that is one blank); pugixml drops it
// by default. Entities are never expanded beyond XML's own five: pugixml has no DTD support.
// The declaration is parsed in both uses: skipped, a malformed one ends at its "?>", parsed,
// at a "/>" inside it, and what follows would be other elements to the reader than to the
// writer (a workbook read with its sheets, saved with none).
constexpr unsigned read_options =
    pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata | pugi::parse_declaration;
constexpr unsigned edit_options = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_embed_pcdata |
                                  pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi;

std::string location(const std::string& text, std::ptrdiff_t offset) {
  const auto end = text.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
  const auto line = std::count(text.begin(), end, '\n') + 1;
  const auto line_start = std::find(std::make_reverse_iterator(end), text.rend(), '\n').base();
  return "line " + std::to_string(line) + ", column " + std::to_string(end - line_start + 1);
}

struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, std::size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

std::unique_ptr<XmlPart> read_xml_part(ZipPackage& package, const std::string& part_name, XmlUse use) {
  auto part = std::make_unique<XmlPart>();
  part->buffer = package.read(part_name);
  const auto result = part->doc.load_buffer_inplace(part->buffer.data(), part->buffer.size(),
                                                    use == XmlUse::read ? read_options : edit_options);
  if (!result) {
    // In-place parsing has overwritten the buffer: locate the fault in a fresh copy.
    const std::string original = package.read(part_name);
    throw WorkbookError("malformed XML in part " + part_name + " at " + location(original, result.offset) + ": " +
                        result.description());
  }
  return part;
}

std::string_view local_name(const char* name) {
  const char* colon = std::strchr(name, ':');
  return colon == nullptr ? std::string_view(name) : std::string_view(colon + 1);
}

pugi::xml_node child_named(pugi::xml_node parent, std::string_view name) {
  for (auto child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && local_name(child) == name) return child;
  }
  return {};
}

pugi::xml_node root_element(const pugi::xml_document& doc) {
  for (auto child = doc.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) return child;
  }
  return {};
}

bool xsd_true(pugi::xml_attribute attribute) {
  const std::string_view value = attribute.value();
  return value == "1" || value == "true";
}

void write_xml(const pugi::xml_document& doc, pugi::xml_writer& writer) {
  doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
}

std::string serialize_xml(const pugi::xml_document& doc) {
  StringWriter writer;
  write_xml(doc, writer);
  return std::move(writer.out);
}

}  // namespace spotplan::workbook
