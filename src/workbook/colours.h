// Colours of a workbook as eight-digit ARGB texts: direct RGB, the indexed palette and the
// theme's colour scheme with a tint.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace spotplan::workbook {

// The twelve theme colours by theme index (lt1, dk1, lt2, dk2, accent1-6, hlink,
// folHlink) as six hex digits.
using ThemeColours = std::array<std::string, 12>;

// The colour scheme of a theme part (a:theme); the default scheme for a null node.
ThemeColours parse_theme_colours(pugi::xml_node theme);

// The palette of indexed colours as upper-case ARGB: the workbook's <indexedColors>, else
// the standard 64. An entry that cannot be read is nothing.
std::vector<std::optional<std::string>> indexed_palette(pugi::xml_node styles_colors);

// A colour element (fgColor, rgbColor...) as upper-case ARGB: an eight-digit rgb with the
// alpha as written, six digits with the alpha FF; indexed and theme colours resolved, the
// tint applied; automatic and the system indexes 64 and 65 as black and white. Nothing
// for anything unreadable.
std::optional<std::string> resolve_colour(pugi::xml_node colour, const std::vector<std::optional<std::string>>& palette,
                                          const ThemeColours& theme);

// Applies a tint (-1 to 1) to six-digit RGB on the HLS lightness scale of 0 to 255.
std::string apply_tint(std::string_view rgb, double tint);

}  // namespace spotplan::workbook
