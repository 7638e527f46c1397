#include "workbook/colours.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "workbook/xml_part.h"

namespace spotplan::workbook {

namespace {

// The standard palette of indexed colours 0 to 63.
constexpr std::array<const char*, 64> standard_palette = {
    "FF000000", "FFFFFFFF", "FFFF0000", "FF00FF00", "FF0000FF", "FFFFFF00", "FFFF00FF", "FF00FFFF",
    "FF000000", "FFFFFFFF", "FFFF0000", "FF00FF00", "FF0000FF", "FFFFFF00", "FFFF00FF", "FF00FFFF",
    "FF800000", "FF008000", "FF000080", "FF808000", "FF800080", "FF008080", "FFC0C0C0", "FF808080",
    "FF9999FF", "FF993366", "FFFFFFCC", "FFCCFFFF", "FF660066", "FFFF8080", "FF0066CC", "FFCCCCFF",
    "FF000080", "FFFF00FF", "FFFFFF00", "FF00FFFF", "FF800080", "FF800000", "FF008080", "FF0000FF",
    "FF00CCFF", "FFCCFFFF", "FFCCFFCC", "FFFFFF99", "FF99CCFF", "FFFF99CC", "FFCC99FF", "FFFFCC99",
    "FF3366FF", "FF33CCCC", "FF99CC00", "FFFFCC00", "FFFF9900", "FFFF6600", "FF666699", "FF969696",
    "FF003366", "FF339966", "FF003300", "FF333300", "FF993300", "FF993366", "FF333399", "FF333333",
};

constexpr const char* system_foreground = "FF000000";
constexpr const char* system_background = "FFFFFFFF";

bool is_hex(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// An rgb attribute: eight digits with their alpha, six with the alpha FF; upper case.
std::optional<std::string> argb_of_rgb(std::string_view rgb) {
  if (rgb.size() == 8 && is_hex(rgb)) return upper(rgb);
  if (rgb.size() == 6 && is_hex(rgb)) return "FF" + upper(rgb);
  return std::nullopt;
}

std::optional<unsigned> unsigned_of(pugi::xml_attribute attribute) {
  const std::string_view text = attribute.value();
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

double hue_to_rgb(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 1.0 / 2) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

std::string scheme_colour(pugi::xml_node slot) {
  for (auto colour = slot.first_child(); colour; colour = colour.next_sibling()) {
    if (colour.type() != pugi::node_element) continue;
    const auto name = local_name(colour);
    std::string_view value;
    if (name == "srgbClr") value = colour.attribute("val").value();
    if (name == "sysClr") {
      value = colour.attribute("lastClr").value();
      if (value.empty()) value = std::string_view(colour.attribute("val").value()) == "window" ? "FFFFFF" : "000000";
    }
    if (value.size() == 6 && is_hex(value)) return upper(value);
  }
  return {};
}

}  // namespace

ThemeColours parse_theme_colours(pugi::xml_node theme) {
  // The scheme that applications assume when a workbook has no theme part.
  ThemeColours colours = {"FFFFFF", "000000", "EEECE1", "1F497D", "4F81BD", "C0504D",
                          "9BBB59", "8064A2", "4BACC6", "F79646", "0000FF", "800080"};
  const auto scheme = child_named(child_named(theme, "themeElements"), "clrScheme");
  // Theme indexes swap the first two pairs of the scheme: 0 is lt1, 1 dk1, 2 lt2, 3 dk2.
  constexpr std::array<const char*, 12> slots = {"lt1",     "dk1",     "lt2",     "dk2",     "accent1", "accent2",
                                                 "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const auto colour = scheme_colour(child_named(scheme, slots[i]));
    if (!colour.empty()) colours[i] = colour;
  }
  return colours;
}

std::vector<std::optional<std::string>> indexed_palette(pugi::xml_node styles_colors) {
  std::vector<std::optional<std::string>> palette;
  const auto custom = child_named(styles_colors, "indexedColors");
  for (auto entry = custom.first_child(); entry; entry = entry.next_sibling()) {
    if (entry.type() == pugi::node_element && local_name(entry) == "rgbColor") {
      palette.push_back(argb_of_rgb(entry.attribute("rgb").value()));
    }
  }
  if (palette.empty()) palette.assign(standard_palette.begin(), standard_palette.end());
  return palette;
}

std::string apply_tint(std::string_view rgb, double tint) {
  if (rgb.size() != 6 || !is_hex(rgb)) return std::string(rgb);
  std::array<double, 3> c{};
  for (std::size_t i = 0; i < 3; ++i) {
    unsigned byte = 0;
    std::from_chars(rgb.data() + 2 * i, rgb.data() + 2 * i + 2, byte, 16);
    c[i] = byte / 255.0;
  }
  const double max = std::max({c[0], c[1], c[2]});
  const double min = std::min({c[0], c[1], c[2]});
  double h = 0;
  double s = 0;
  double l = (max + min) / 2;
  if (max != min) {
    const double d = max - min;
    s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
    if (max == c[0]) {
      h = (c[1] - c[2]) / d + (c[1] < c[2] ? 6 : 0);
    } else if (max == c[1]) {
      h = (c[2] - c[0]) / d + 2;
    } else {
      h = (c[0] - c[1]) / d + 4;
    }
    h /= 6;
  }
  double lightness = l * 255;
  tint = std::clamp(tint, -1.0, 1.0);
  lightness = tint < 0 ? lightness * (1 + tint) : lightness * (1 - tint) + (255 - 255 * (1 - tint));
  l = std::clamp(lightness / 255, 0.0, 1.0);
  std::array<double, 3> out{l, l, l};
  if (s != 0) {
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    out = {hue_to_rgb(p, q, h + 1.0 / 3), hue_to_rgb(p, q, h), hue_to_rgb(p, q, h - 1.0 / 3)};
  }
  char text[7];
  std::snprintf(text, sizeof text, "%02X%02X%02X", static_cast<unsigned>(std::lround(out[0] * 255)),
                static_cast<unsigned>(std::lround(out[1] * 255)), static_cast<unsigned>(std::lround(out[2] * 255)));
  return text;
}

std::optional<std::string> resolve_colour(pugi::xml_node colour, const std::vector<std::optional<std::string>>& palette,
                                          const ThemeColours& theme) {
  const double tint = colour.attribute("tint").as_double(0.0);
  const auto tinted = [tint](const std::optional<std::string>& argb) -> std::optional<std::string> {
    if (!argb || tint == 0.0 || argb->size() != 8) return argb;
    return argb->substr(0, 2) + apply_tint(argb->substr(2), tint);
  };
  if (const auto rgb = colour.attribute("rgb")) return argb_of_rgb(rgb.value());
  if (const auto theme_index = unsigned_of(colour.attribute("theme"))) {
    if (*theme_index >= theme.size()) return std::nullopt;
    return tinted("FF" + theme[*theme_index]);
  }
  if (const auto index = unsigned_of(colour.attribute("indexed"))) {
    if (*index < palette.size() && *index < 64) return tinted(palette[*index]);
    if (*index == 64) return system_foreground;
    if (*index == 65) return system_background;
    if (*index < palette.size()) return tinted(palette[*index]);
    return std::nullopt;
  }
  if (xsd_true(colour.attribute("auto"))) return system_foreground;
  return std::nullopt;
}

}  // namespace spotplan::workbook
