// The _xHHHH_ escapes with which spreadsheet XML carries characters that XML 1.0 cannot.
#pragma once

#include <string>
#include <string_view>

namespace spotplan::workbook {

// The value of a hexadecimal digit, or -1 for any other character.
int hex_digit(char c);

// Replaces each _xHHHH_ escape by its character in UTF-8 (surrogate pairs joined).
std::string decode_ooxml_escapes(std::string_view text);

// The text as a cell may store it: control characters (and a literal "_x" that would read
// as an escape) escaped as _xHHHH_, malformed UTF-8 replaced by U+FFFD.
std::string encode_ooxml_text(std::string_view text);

// Whether the text begins or ends with white space, which then needs xml:space="preserve".
bool needs_space_preserve(std::string_view text);

}  // namespace spotplan::workbook
