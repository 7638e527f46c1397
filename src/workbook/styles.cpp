#include "workbook/styles.h"

#include <charconv>
#include <unordered_map>

#include "workbook/xml_part.h"

namespace spotplan::workbook {

namespace {

std::uint32_t index_of(pugi::xml_attribute attribute) {
  const std::string_view text = attribute.value();
  std::uint32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::vector<pugi::xml_node> children_named(pugi::xml_node parent, std::string_view name) {
  std::vector<pugi::xml_node> nodes;
  for (auto child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && local_name(child) == name) nodes.push_back(child);
  }
  return nodes;
}

// A fill's pattern foreground; no colour without a pattern (patternType absent or "none").
// A pattern fill is opaque in every spreadsheet application, whatever alpha its colour
// has: one application writes its whole palette with the alpha 00, some libraries put 00
// before a six-digit colour. So the alpha is always FF, and "00000000" means no fill.
std::string fill_colour(pugi::xml_node fill, const std::vector<std::optional<std::string>>& palette,
                        const ThemeColours& theme) {
  const auto pattern = child_named(fill, "patternFill");
  const std::string_view type = pattern.attribute("patternType").value();
  if (!pattern || type.empty() || type == "none") return no_fill;
  const auto foreground = child_named(pattern, "fgColor");
  if (!foreground) return "FF000000";  // a pattern's default foreground is the automatic colour
  const auto argb = resolve_colour(foreground, palette, theme);
  return argb ? "FF" + argb->substr(2) : no_fill;
}

}  // namespace

Styles parse_styles(pugi::xml_node style_sheet, const ThemeColours& theme) {
  std::unordered_map<std::uint32_t, DateKind> custom_formats;
  for (const auto format : children_named(child_named(style_sheet, "numFmts"), "numFmt")) {
    custom_formats[index_of(format.attribute("numFmtId"))] = format_code_kind(format.attribute("formatCode").value());
  }
  const auto palette = indexed_palette(child_named(style_sheet, "colors"));
  std::vector<std::string> fills;
  for (const auto fill : children_named(child_named(style_sheet, "fills"), "fill")) {
    fills.push_back(fill_colour(fill, palette, theme));
  }
  std::vector<CellStyle> cell_styles;
  for (const auto xf : children_named(child_named(style_sheet, "cellXfs"), "xf")) {
    CellStyle style;
    const auto format_id = index_of(xf.attribute("numFmtId"));
    const auto custom = custom_formats.find(format_id);
    style.date_kind =
        custom != custom_formats.end() ? custom->second : builtin_format_kind(static_cast<int>(format_id));
    const auto fill_id = index_of(xf.attribute("fillId"));
    if (fill_id < fills.size()) style.fill_argb = fills[fill_id];
    cell_styles.push_back(std::move(style));
  }
  return Styles(std::move(cell_styles));
}

}  // namespace spotplan::workbook
