#include "workbook/xlsx_workbook.h"

#include <unordered_map>

#include "workbook/cell_ref.h"
#include "workbook/errors.h"
#include "workbook/relationships.h"
#include "workbook/shared_strings.h"
#include "workbook/sheet_reader.h"
#include "workbook/workbook_part.h"
#include "workbook/xml_part.h"

namespace spotplan::workbook {

namespace {

std::string office_document_part(ZipPackage& package) {
  const auto relationships = read_relationships(package, "");
  if (const auto* main = find_by_kind(relationships, "officeDocument")) return followed(*main);
  return "xl/workbook.xml";
}

std::string required_part(ZipPackage& package, const std::string& name) {
  const auto stored = package.stored_name(name);
  if (!stored) throw WorkbookError(package.missing_part(name));
  return *stored;
}

}  // namespace

XlsxSheet::XlsxSheet(XlsxWorkbook& workbook, std::string name, std::string part_name, SheetIndex index, bool has_cells)
    : workbook_(workbook),
      name_(std::move(name)),
      part_name_(std::move(part_name)),
      index_(std::move(index)),
      has_cells_(has_cells) {}

const std::string& XlsxSheet::file_name() const { return workbook_.file_name(); }

std::size_t XlsxSheet::workbook_sheet_count() const { return workbook_.sheet_count(); }

Value XlsxSheet::cell(int row, int col) const {
  const auto* record = index_.find_cell(row, col);
  return record == nullptr ? Value{} : index_.value_of(*record);
}

bool XlsxSheet::row_hidden(int row) const {
  const auto* record = index_.find_row(row);
  return record != nullptr && record->hidden;
}

std::string XlsxSheet::fill_argb(int row, int col) const {
  const auto* record = index_.find_cell(row, col);
  const auto style = record != nullptr ? record->style : index_.inherited_style(row, col);
  return workbook_.styles().at(style).fill_argb;
}

void XlsxSheet::set_text(int row, int col, std::string_view text) {
  if (row < 1 || row > max_rows || col < 1 || col > max_columns || !has_cells_) return;
  const auto* existing = index_.find_cell(row, col);
  if (existing == nullptr && text.empty()) return;  // an empty cell stays as it is
  const auto style = existing != nullptr ? existing->style : index_.inherited_style(row, col);
  if (!editor_) editor_ = std::make_unique<SheetEditor>(workbook_.package(), part_name_, &kept_results_);
  editor_->set_text(row, col, text, style);
  auto& record = index_.cell_for_write(row, col, style);
  index_.set_value(record, text.empty() ? Value{} : Value{std::string(text)});
  index_.clear_formula(row, col);  // the editor replaced it
}

XlsxWorkbook::XlsxWorkbook(const std::filesystem::path& path, Mode mode, const PackageLimits& limits)
    : file_name_(path.filename().string()), mode_(mode), package_(std::make_unique<ZipPackage>(path, limits)) {
  workbook_part_ = required_part(*package_, office_document_part(*package_));
  const auto workbook_xml = read_xml_part(*package_, workbook_part_, XmlUse::read);
  const auto book = parse_workbook_part(root_element(workbook_xml->doc));
  const auto relationships = read_relationships(*package_, workbook_part_);
  if (book.sheets.empty()) throw WorkbookError("the workbook has no sheets");
  if (relationships.empty()) required_part(*package_, relationships_part_of(workbook_part_));

  ThemeColours theme = parse_theme_colours({});
  if (const auto* rel = find_by_kind(relationships, "theme"); rel != nullptr && package_->has_part(followed(*rel))) {
    theme = parse_theme_colours(root_element(read_xml_part(*package_, rel->target, XmlUse::read)->doc));
  }
  if (const auto* rel = find_by_kind(relationships, "styles")) {
    styles_ = parse_styles(root_element(read_xml_part(*package_, followed(*rel), XmlUse::read)->doc), theme);
  }
  if (const auto* rel = find_by_kind(relationships, "sharedStrings")) {
    shared_strings_ = read_shared_strings(*package_, followed(*rel));
  }
  if (const auto* rel = find_by_kind(relationships, "calcChain");
      rel != nullptr && rel->unfollowable.empty() && package_->has_part(rel->target)) {
    calc_chain_part_ = package_->stored_name(rel->target);
  }

  const ValueContext context{shared_strings_, book.date1904};
  for (const auto& entry : book.sheets) {
    if (entry.relationship_id.empty()) {
      // A legacy module sheet has no part: one application writes r:id="" for it. It keeps
      // its place in the workbook's order, which the active tab counts, and has no cells.
      sheets_.push_back(std::make_unique<XlsxSheet>(*this, entry.name, std::string(), SheetIndex(), false));
      continue;
    }
    const auto* rel = find_by_id(relationships, entry.relationship_id);
    if (rel == nullptr) {
      throw WorkbookError("sheet \"" + entry.name + "\" names relationship \"" + entry.relationship_id +
                          "\", which part " + relationships_part_of(workbook_part_) + " does not hold");
    }
    const auto part_name = required_part(*package_, followed(*rel));
    auto content = read_sheet(*package_, part_name, styles_, context);
    sheets_.push_back(
        std::make_unique<XlsxSheet>(*this, entry.name, part_name, std::move(content.index), content.has_cells));
  }
  // A calculation chain is dropped on save; never when a sheet claims the same part. Two
  // sheets of one part would be written over each other.
  std::unordered_map<std::string, const XlsxSheet*> by_part;
  for (const auto& sheet : sheets_) {
    const auto& part = sheet->part_name();
    if (calc_chain_part_ && part == *calc_chain_part_) calc_chain_part_.reset();
    if (part.empty()) continue;
    if (const auto [it, added] = by_part.emplace(part, sheet.get()); !added) {
      throw WorkbookError("sheets \"" + it->second->name() + "\" and \"" + sheet->name() + "\" are one part, " + part);
    }
  }
  shared_strings_.clear();
  shared_strings_.shrink_to_fit();
  active_ = book.active_tab;
}

std::vector<std::string> XlsxWorkbook::sheet_names() const {
  std::vector<std::string> names;
  for (const auto& sheet : sheets_) names.push_back(sheet->name());
  return names;
}

Sheet* XlsxWorkbook::sheet_by_name(std::string_view name) {
  for (const auto& sheet : sheets_) {
    if (sheet->name() == name) return sheet.get();
  }
  return nullptr;
}

OpenResult open_workbook_with_limits(const std::filesystem::path& path, Mode mode, const PackageLimits& limits) {
  const std::string file = path.string();
  try {
    return {std::make_unique<XlsxWorkbook>(path, mode, limits), {}};
  } catch (const WorkbookError& error) {
    return {nullptr, file + ": " + error.what()};
  } catch (const std::bad_alloc&) {
    return {nullptr, file + ": not enough memory to read the workbook"};
  } catch (const std::exception& error) {
    return {nullptr, file + ": cannot read the workbook: " + error.what()};
  }
}

}  // namespace spotplan::workbook
