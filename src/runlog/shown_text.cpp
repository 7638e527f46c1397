#include "runlog/shown_text.h"

#include <fmt/format.h>
#include <utf8proc.h>

#include <algorithm>
#include <vector>

namespace spotplan {
namespace {

// A character that shows nothing of itself, looks like the plain space, or moves the
// terminal's cursor.
bool is_hidden(utf8proc_int32_t codepoint) {
  if (codepoint == ' ') return false;
  switch (utf8proc_category(codepoint)) {
    case UTF8PROC_CATEGORY_CC:  // C0 and C1 controls, DEL
    case UTF8PROC_CATEGORY_CF:  // zero-width space and joiners, soft hyphen, direction marks
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
    case UTF8PROC_CATEGORY_ZS:  // blanks other than the space
      return true;
    default:
      return false;
  }
}

void append_escape(std::string& out, utf8proc_int32_t codepoint) {
  switch (codepoint) {
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      break;
  }
  if (codepoint < 0x80) {
    out += fmt::format("\\x{:02x}", codepoint);
  } else if (codepoint <= 0xFFFF) {
    out += fmt::format("\\u{:04x}", codepoint);
  } else {
    out += fmt::format("\\U{:08x}", codepoint);
  }
}

std::string escaped(std::string_view text, bool keep_layout) {
  const auto kept = [keep_layout](utf8proc_int32_t c) { return keep_layout && (c == '\n' || c == '\t'); };
  // Most texts are printable ASCII and pass as they are.
  if (std::all_of(text.begin(), text.end(), [&](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 0x20 && byte < 0x7F) || kept(byte);
      })) {
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size() + 16);
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  std::size_t pos = 0;
  while (pos < text.size()) {
    utf8proc_int32_t codepoint = 0;
    const auto length = utf8proc_iterate(bytes + pos, static_cast<utf8proc_ssize_t>(text.size() - pos), &codepoint);
    if (length <= 0) {  // not UTF-8: the byte by its value
      out += fmt::format("\\x{:02x}", static_cast<unsigned>(bytes[pos]));
      ++pos;
      continue;
    }
    if (is_hidden(codepoint) && !kept(codepoint)) {
      append_escape(out, codepoint);
    } else {
      out.append(text.substr(pos, static_cast<std::size_t>(length)));
    }
    pos += static_cast<std::size_t>(length);
  }
  return out;
}

// The blanks that described_text names; the others are escaped inside the quoted pieces.
struct NamedBlank {
  std::string_view bytes;
  const char* one;
  const char* many;
};
constexpr NamedBlank space{" ", "a space", "spaces"};
constexpr NamedBlank no_break_space{"\xC2\xA0", "a non-breaking space", "non-breaking spaces"};
constexpr NamedBlank tab{"\t", "a tab", "tabs"};

std::string blank_run(const NamedBlank& blank, std::size_t count) {
  return count == 1 ? blank.one : fmt::format("{} {}", count, blank.many);
}

}  // namespace

std::string shown_text(std::string_view text) { return escaped(text, false); }

std::string shown_message(std::string_view message) { return escaped(message, true); }

std::string described_text(std::string_view text) {
  if (text.empty()) return "an empty text";
  std::vector<std::string> pieces;
  std::string visible;
  const auto end_visible = [&] {
    if (!visible.empty()) pieces.push_back(fmt::format("\"{}\"", shown_text(visible)));
    visible.clear();
  };
  // Spaces count as named only at the ends; inside a text they read as they are.
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t leading = first == std::string_view::npos ? text.size() : first;
  const std::size_t trailing = first == std::string_view::npos ? 0 : text.size() - 1 - text.find_last_not_of(' ');
  if (leading > 0) pieces.push_back(blank_run(space, leading));
  std::size_t pos = leading;
  const std::size_t middle_end = text.size() - trailing;
  while (pos < middle_end) {
    bool named = false;
    for (const NamedBlank* blank : {&no_break_space, &tab}) {
      std::size_t count = 0;
      while (pos < middle_end && text.substr(pos).starts_with(blank->bytes)) {
        pos += blank->bytes.size();
        ++count;
      }
      if (count > 0) {
        end_visible();
        pieces.push_back(blank_run(*blank, count));
        named = true;
      }
    }
    if (!named) visible.push_back(text[pos++]);
  }
  end_visible();
  if (trailing > 0) pieces.push_back(blank_run(space, trailing));
  std::string described = pieces.front();
  for (std::size_t i = 1; i < pieces.size(); ++i) described += " followed by " + pieces[i];
  return described;
}

}  // namespace spotplan
