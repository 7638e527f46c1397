#include "workbook/formula_references.h"

#include <algorithm>
#include <cctype>

#include "workbook/xml_part.h"

namespace spotplan::workbook {
namespace {

std::string ascii_lower(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

bool continues_a_name(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.' || c == ']' ||
         static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

bool formula_refers_to_sheet(std::string_view formula, std::string_view sheet_name) {
  const std::string text = ascii_lower(formula);
  std::string quoted = "'";
  for (const char c : ascii_lower(sheet_name)) {
    quoted.push_back(c);
    if (c == '\'') quoted.push_back('\'');
  }
  quoted += "'!";
  for (auto at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1)) {
    if (at == 0 || text[at - 1] != ']') return true;
  }
  // An unquoted reference: the name must not continue a longer name before it.
  const std::string plain = ascii_lower(sheet_name) + "!";
  for (auto at = text.find(plain); at != std::string::npos; at = text.find(plain, at + 1)) {
    if (at == 0 || !continues_a_name(text[at - 1])) return true;
  }
  return false;
}

bool worksheet_refers_to_any(const pugi::xml_document& worksheet, const std::vector<std::string>& sheet_names) {
  const auto sheet_data = child_named(root_element(worksheet), "sheetData");
  for (const auto row : sheet_data.children()) {
    for (const auto cell : row.children()) {
      const auto formula = child_named(cell, "f");
      if (!formula) continue;
      const std::string_view text = formula.text().get();
      for (const auto& name : sheet_names) {
        if (formula_refers_to_sheet(text, name)) return true;
      }
    }
  }
  return false;
}

}  // namespace spotplan::workbook
