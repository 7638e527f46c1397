// A tiny builder of .xlsx packages from raw XML, for what libxlsxwriter cannot write:
// inline strings, rich text, theme and indexed fills, 1904 dates, formulas without cached
// values, LibreOffice's boolean spellings and malformed parts.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace spotplan::testing {

// Zip entries in the order added; a later part of the same name replaces the earlier.
class RawPackage {
 public:
  RawPackage& set(const std::string& name, std::string content);
  // An entry stored without compression, as some writers keep images.
  RawPackage& store(const std::string& name, std::string content);
  RawPackage& remove(const std::string& name);
  // Writes the package with deflated entries.
  void write(const std::filesystem::path& path) const;

 private:
  std::vector<std::pair<std::string, std::string>> parts_;
  std::vector<std::string> stored_;
};

struct RawSheet {
  std::string name;
  std::string body;  // the worksheet's children, e.g. "<sheetData>...</sheetData>"
};

// A minimal workbook around raw sheet XML.
struct RawWorkbook {
  std::vector<RawSheet> sheets;
  std::string workbook_children;  // before <sheets>: "<workbookPr date1904=\"1\"/>", bookViews
  std::string styles;             // the whole xl/styles.xml, or none
  std::string shared_strings;     // the <si> items of xl/sharedStrings.xml, or none
  std::string theme;              // the whole xl/theme/theme1.xml, or none

  RawPackage package() const;
};

// Wraps rows in <sheetData>.
std::string sheet_data(const std::string& rows);

// One part of a zip package, "" when absent.
std::string read_package_part(const std::filesystem::path& package, const std::string& part);
// The names of a package's parts, in the order of its central directory.
std::vector<std::string> package_part_names(const std::filesystem::path& package);

}  // namespace spotplan::testing
