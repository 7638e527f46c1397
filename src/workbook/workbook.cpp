#include "workbook/workbook.h"

#include "files/atomic_replace.h"
#include "workbook/errors.h"
#include "workbook/formula_references.h"
#include "workbook/package_patches.h"
#include "workbook/package_writer.h"
#include "workbook/relationships.h"
#include "workbook/xlsx_workbook.h"

namespace spotplan::workbook {

namespace {

DeflatedPart patched(ZipPackage& package, const std::string& part_name,
                     const std::function<void(pugi::xml_node root)>& patch) {
  const auto part = read_xml_part(package, part_name, XmlUse::edit);
  patch(root_element(part->doc));
  DeflatingWriter writer;
  write_xml(part->doc, writer);
  return writer.finish();
}

// The written sheets, the workbook part with full calculation on load, and, once a
// formula was overwritten, no calculation chain: a chain that names a cell without formula
// makes applications repair the workbook.
struct PackageChanges {
  std::vector<PartContent> replaced;
  std::vector<std::string> removed;
};

PackageChanges package_changes(XlsxWorkbook& book) {
  std::vector<PartContent> replaced;
  std::vector<std::string> removed;
  bool removed_formula = false;
  std::vector<std::string> written_sheets;
  for (const auto& sheet : book.sheets()) {
    if (sheet->editor() == nullptr) continue;
    replaced.push_back({sheet->part_name(), sheet->editor()->serialize()});
    removed_formula = removed_formula || sheet->editor()->removed_formula();
    written_sheets.push_back(sheet->name());
  }
  if (replaced.empty()) return {};
  auto& package = book.package();
  // Formulas elsewhere that read the written sheets (a summary sheet) lose their stored
  // results too: some applications show stored results as they are, however stale.
  for (const auto& sheet : book.sheets()) {
    if (sheet->editor() != nullptr || !sheet->has_cells()) continue;
    if (!sheet_part_refers_to_any(package, sheet->part_name(), written_sheets)) continue;
    replaced.push_back(
        {sheet->part_name(), SheetEditor(package, sheet->part_name(), &sheet->kept_results()).serialize()});
  }
  replaced.push_back({book.workbook_part(), patched(package, book.workbook_part(), set_full_calc_on_load)});
  if (const auto& chain = book.calc_chain_part(); chain && removed_formula) {
    removed.push_back(*chain);
    const auto rels = relationships_part_of(book.workbook_part());
    if (const auto stored = package.stored_name(rels)) {
      replaced.push_back({*stored, patched(package, *stored, [](pugi::xml_node root) {
                            remove_relationships_of_kind(root, "calcChain");
                          })});
    }
    if (const auto types = package.stored_name("[Content_Types].xml")) {
      replaced.push_back({*types, patched(package, *types, [&chain](pugi::xml_node root) {
                            remove_content_type_override(root, *chain);
                          })});
    }
  }
  return {std::move(replaced), std::move(removed)};
}

}  // namespace

OpenResult open_workbook(const std::filesystem::path& path, Mode mode) {
  return open_workbook_with_limits(path, mode, PackageLimits{});
}

SaveResult save_workbook(Workbook& workbook, const std::filesystem::path& path) {
  auto* book = dynamic_cast<XlsxWorkbook*>(&workbook);
  if (book == nullptr) return {false, path.string() + ": cannot save: not a workbook opened from a file"};
  if (book->mode() != Mode::keep_formulas) {
    return {false, path.string() + ": cannot save: the workbook was opened for reading cached values only"};
  }
  try {
    const auto changes = package_changes(*book);
    const int source = book->package().file_descriptor();
    files::replace_file(path, [&](int temporary) {
      if (changes.replaced.empty() && changes.removed.empty()) {
        copy_file_bytes(source, temporary);  // nothing written: the very same bytes
      } else {
        write_package(source, temporary, changes.replaced, changes.removed);
      }
    });
  } catch (const WorkbookError& error) {
    return {false, path.string() + ": cannot save: " + error.what()};
  } catch (const std::bad_alloc&) {
    return {false, path.string() + ": cannot save: not enough memory"};
  } catch (const std::exception& error) {
    return {false, path.string() + ": cannot save: " + error.what()};
  }
  return {true, {}};
}

}  // namespace spotplan::workbook
