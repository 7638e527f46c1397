#include "workbook/formula_references.h"

#include <algorithm>
#include <cctype>

#include "workbook/xml_part.h"
#include "workbook/xml_stream.h"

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

namespace {

// The formulas of a sheet's cells (<sheetData><row><c><f>), each checked as it ends.
class FormulaScan final : public XmlStreamHandler {
 public:
  explicit FormulaScan(const std::vector<std::string>& names) : names_(names) {}
  bool found = false;

  void start(std::string_view name, const char**, int depth, XmlSpan) override {
    in_formula_ = depth == 5 && local_name(name.data()) == "f";
    formula_.clear();
  }
  void end(std::string_view, int depth, XmlSpan) override {
    if (depth != 5 || !in_formula_) return;
    in_formula_ = false;
    for (const auto& name : names_) found = found || formula_refers_to_sheet(formula_, name);
  }
  void text(std::string_view data, int depth) override {
    if (in_formula_ && depth == 5) formula_.append(data);
  }

 private:
  const std::vector<std::string>& names_;
  bool in_formula_ = false;
  std::string formula_;
};

}  // namespace

bool sheet_part_refers_to_any(ZipPackage& package, const std::string& part_name,
                              const std::vector<std::string>& sheet_names) {
  FormulaScan scan(sheet_names);
  parse_xml_stream(package, part_name, scan);
  return scan.found;
}

}  // namespace spotplan::workbook
