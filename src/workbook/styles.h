// xl/styles.xml reduced to what cells need: per cell format (xf), whether its number
// format shows a date-time or a time of day, and its pattern fill's foreground colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "workbook/colours.h"
#include "workbook/number_formats.h"

namespace spotplan::workbook {

// The fill_argb of a cell without a pattern fill (or with one whose colour cannot be read).
inline constexpr const char* no_fill = "00000000";

struct CellStyle {
  DateKind date_kind = DateKind::none;
  std::string fill_argb = no_fill;  // always with the alpha FF otherwise: a pattern fill is opaque
};

class Styles {
 public:
  Styles() = default;
  explicit Styles(std::vector<CellStyle> cell_styles) : cell_styles_(std::move(cell_styles)) {}
  // The style of a cell's s index; the default style for an index the file lacks.
  const CellStyle& at(std::uint32_t index) const {
    return index < cell_styles_.size() ? cell_styles_[index] : default_style_;
  }

 private:
  std::vector<CellStyle> cell_styles_;
  CellStyle default_style_;
};

// The styles of a styleSheet element (a null node gives the defaults).
Styles parse_styles(pugi::xml_node style_sheet, const ThemeColours& theme);

}  // namespace spotplan::workbook
