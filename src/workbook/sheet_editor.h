// Edits one worksheet part in place for a save: sets cells to texts (kept in order, styles
// kept), takes overwritten formulas out of shared-formula groups, and drops the cached
// results of formula cells so that applications compute them afresh.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/deflated_part.h"
#include "workbook/xml_part.h"

namespace spotplan::workbook {

class SheetEditor {
 public:
  // Takes a parsed worksheet part (XmlUse::edit).
  explicit SheetEditor(std::unique_ptr<XmlPart> part);

  // Sets a cell to a text as an inline string; the empty text leaves the cell without a
  // value. A new cell gets new_cell_style. Overwriting a formula removes it; a shared
  // formula's other cells get their own formulas first.
  void set_text(int row, int col, std::string_view text, std::uint32_t new_cell_style);
  // Whether the edit overwrote a formula.
  bool removed_formula() const { return removed_formula_; }
  // The part as it is to be saved, compressed.
  DeflatedPart serialize();

 private:
  struct CellNode {
    int col;
    pugi::xml_node node;
  };
  struct RowNode {
    pugi::xml_node node;
    bool indexed = false;         // cells are indexed when the row is first written
    std::vector<CellNode> cells;  // ascending by column
  };
  struct SharedMember {
    int row;
    int col;
    pugi::xml_node formula;
  };

  void index_rows();
  void index_cells(int row, RowNode& entry);
  RowNode& row_for_write(int row);
  pugi::xml_node cell_for_write(RowNode& row, int row_number, int col, std::uint32_t style);
  void remove_formula(pugi::xml_node cell, int row, int col);
  void unshare(const std::string& group);
  void widen_dimension(int row, int col);
  std::string element_name(std::string_view local) const { return prefix_ + std::string(local); }

  std::unique_ptr<XmlPart> part_;
  pugi::xml_node sheet_data_;
  std::string prefix_;  // the worksheet's namespace prefix ("x:") or none
  std::map<int, RowNode> rows_;
  std::map<std::string, std::vector<SharedMember>> shared_groups_;  // by si, the master first
  bool removed_formula_ = false;
};

}  // namespace spotplan::workbook
