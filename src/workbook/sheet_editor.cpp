#include "workbook/sheet_editor.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "workbook/cell_ref.h"
#include "workbook/errors.h"
#include "workbook/formula_shift.h"
#include "workbook/ooxml_text.h"
#include "workbook/xml_part.h"
#include "workbook/xml_stream.h"
#include "workbook/zip_package.h"

namespace spotplan::workbook {

namespace {

// Worksheet children that come after sheetData, for a part that lacks one.
constexpr std::array<std::string_view, 33> after_sheet_data = {"sheetCalcPr",
                                                               "sheetProtection",
                                                               "protectedRanges",
                                                               "scenarios",
                                                               "autoFilter",
                                                               "sortState",
                                                               "dataConsolidate",
                                                               "customSheetViews",
                                                               "mergeCells",
                                                               "phoneticPr",
                                                               "conditionalFormatting",
                                                               "dataValidations",
                                                               "hyperlinks",
                                                               "printOptions",
                                                               "pageMargins",
                                                               "pageSetup",
                                                               "headerFooter",
                                                               "rowBreaks",
                                                               "colBreaks",
                                                               "customProperties",
                                                               "cellWatches",
                                                               "ignoredErrors",
                                                               "smartTags",
                                                               "drawing",
                                                               "legacyDrawing",
                                                               "legacyDrawingHF",
                                                               "drawingHF",
                                                               "picture",
                                                               "oleObjects",
                                                               "controls",
                                                               "webPublishItems",
                                                               "tableParts",
                                                               "extLst"};

constexpr int section_depth = 2;  // dimension, sheetData and the other children of the root
constexpr int row_depth = 3;
constexpr int cell_depth = 4;
constexpr int formula_depth = 5;

constexpr unsigned row_parse_options =
    pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi;

std::string_view prefix_of(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon + 1);
}

const char* attribute(const char** attributes, std::string_view wanted) {
  for (auto a = attributes; *a != nullptr; a += 2) {
    if (wanted == a[0]) return a[1];
  }
  return nullptr;
}

// "A1:C5" or "A1" widened to hold the cell.
std::string widened_range(std::string_view range, int row, int col) {
  const auto colon = range.find(':');
  const auto first = parse_cell_ref(range.substr(0, colon));
  const auto last = colon == std::string_view::npos ? first : parse_cell_ref(range.substr(colon + 1));
  if (!first || !last) return std::string(range);
  const int top = std::min(first->row, row), left = std::min(first->col, col);
  const int bottom = std::max(last->row, row), right = std::max(last->col, col);
  if (top == bottom && left == right) return cell_ref_text(top, left);
  return cell_ref_text(top, left) + ":" + cell_ref_text(bottom, right);
}

std::string escaped_attribute(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// A shared formula whose master cell is overwritten: its other cells get their own.
struct Master {
  int row = 0;
  int col = 0;
  std::string text;
};

// Where things lie in the part, found in the first reading.
struct Layout {
  std::string prefix;  // of the sheet's own elements: sheetData's, else the namespace's on the root
  std::string encoding;
  bool root_empty = false;
  std::uint64_t root_end = 0;
  std::string dimension_name;  // empty without a dimension element
  std::string dimension_ref;
  std::uint64_t dimension_begin = 0, dimension_end = 0;
  bool has_sheet_data = false;
  bool sheet_data_empty = false;  // <sheetData/>
  std::uint64_t sheet_data_begin = 0, sheet_data_start_end = 0, sheet_data_close = 0;
  std::optional<std::uint64_t> before_later_child;  // without sheetData: where it goes
  struct Row {
    int number;
    std::uint64_t begin, end;
  };
  std::vector<Row> rewritten;            // rows with edits or formulas, in file order
  std::map<int, std::uint64_t> anchors;  // a new row goes before this offset
  std::map<std::string, Master> unshared;
};

class LayoutFinder final : public XmlStreamHandler {
 public:
  LayoutFinder(const std::map<int, std::map<int, SheetEditor::Edit>>& edits) : edits_(edits) {
    for (const auto& [row, cells] : edits) unanchored_.insert(row);
  }

  Layout finish() {
    for (const int row : existing_) layout_.anchors.erase(row);
    const auto end = layout_.has_sheet_data ? layout_.sheet_data_close : 0;
    for (const int row : unanchored_) {
      if (!existing_.contains(row)) layout_.anchors[row] = end;
    }
    return std::move(layout_);
  }

  void declared_encoding(std::string_view encoding) override { layout_.encoding = encoding; }

  void start(std::string_view name, const char** attributes, int depth, XmlSpan span) override {
    const auto local = local_name(name.data());
    if (depth == 1) {
      layout_.prefix = prefix_of(name);
      for (auto a = attributes; *a != nullptr; a += 2) {
        const std::string_view attribute_name = a[0];
        const std::string_view uri = a[1];
        if (!uri.ends_with("/spreadsheetml/2006/main") && !uri.ends_with("/ooxml/spreadsheetml/main")) continue;
        if (attribute_name == "xmlns") layout_.prefix.clear();
        if (attribute_name.starts_with("xmlns:")) layout_.prefix = std::string(attribute_name.substr(6)) + ":";
      }
      return;
    }
    if (depth == section_depth) {
      in_sheet_data_ = false;
      if (local == "dimension" && layout_.dimension_name.empty() && !layout_.has_sheet_data) {
        layout_.dimension_name = name;
        if (const char* ref = attribute(attributes, "ref")) layout_.dimension_ref = ref;
        layout_.dimension_begin = span.offset;
        start_end_ = span.offset + span.length;
        in_dimension_ = true;
      } else if (local == "sheetData" && !layout_.has_sheet_data) {
        layout_.has_sheet_data = true;
        layout_.prefix = prefix_of(name);
        layout_.sheet_data_begin = span.offset;
        layout_.sheet_data_start_end = span.offset + span.length;
        in_sheet_data_ = true;
      } else if (!layout_.has_sheet_data && !layout_.before_later_child &&
                 std::find(after_sheet_data.begin(), after_sheet_data.end(), local) != after_sheet_data.end()) {
        layout_.before_later_child = span.offset;
      }
    } else if (depth == row_depth && in_sheet_data_ && local == "row") {
      start_row(attribute(attributes, "r"), span);
    } else if (depth == cell_depth && row_open_ && local == "c") {
      const auto ref = parse_cell_ref(attribute(attributes, "r") != nullptr ? attribute(attributes, "r") : "");
      col_ = ref ? ref->col : col_ + 1;
    } else if (depth == formula_depth && row_open_ && local == "f") {
      row_has_formula_ = true;
      start_formula(attributes);
    }
  }

  void end(std::string_view, int depth, XmlSpan span) override {
    if (depth == 1) {
      layout_.root_end = span.offset;
      layout_.root_empty = span.length == 0;
    } else if (depth == section_depth && in_dimension_) {
      layout_.dimension_end = span.length == 0 ? start_end_ : span.offset + span.length;
      in_dimension_ = false;
    } else if (depth == section_depth && in_sheet_data_) {
      layout_.sheet_data_empty = span.length == 0;
      layout_.sheet_data_close = span.length == 0 ? layout_.sheet_data_start_end : span.offset;
      in_sheet_data_ = false;
    } else if (depth == row_depth && row_open_) {
      const auto end = span.length == 0 ? start_end_ : span.offset + span.length;
      if (row_has_formula_ || edits_.contains(row_number_)) layout_.rewritten.push_back({row_number_, row_begin_, end});
      row_open_ = false;
    } else if (depth == formula_depth) {
      master_text_ = nullptr;
    }
  }

  void text(std::string_view data, int depth) override {
    if (master_text_ != nullptr && depth == formula_depth) master_text_->append(data);
  }

 private:
  void start_row(const char* r, XmlSpan span) {
    row_number_ = (r != nullptr ? parse_row_number(r) : std::nullopt).value_or(previous_row_ + 1);
    previous_row_ = row_number_;
    row_open_ = true;
    row_has_formula_ = false;
    row_begin_ = span.offset;
    start_end_ = span.offset + span.length;
    col_ = 0;
    existing_.insert(row_number_);
    unanchored_.erase(row_number_);
    // New rows go before the first row of a higher number.
    while (!unanchored_.empty() && *unanchored_.begin() < row_number_) {
      layout_.anchors[*unanchored_.begin()] = span.offset;
      unanchored_.erase(unanchored_.begin());
    }
  }

  void start_formula(const char** attributes) {
    const char* type = attribute(attributes, "t");
    const char* si = attribute(attributes, "si");
    if (type == nullptr || std::strcmp(type, "shared") != 0 || si == nullptr ||
        attribute(attributes, "ref") == nullptr) {
      return;
    }
    const auto row = edits_.find(row_number_);
    if (row == edits_.end() || !row->second.contains(col_) || layout_.unshared.contains(si)) return;
    auto& master = layout_.unshared[si];
    master.row = row_number_;
    master.col = col_;
    master_text_ = &master.text;
  }

  const std::map<int, std::map<int, SheetEditor::Edit>>& edits_;
  Layout layout_;
  std::set<int> unanchored_;
  std::set<int> existing_;
  bool in_dimension_ = false;
  bool in_sheet_data_ = false;
  bool row_open_ = false;
  bool row_has_formula_ = false;
  int row_number_ = 0;
  int previous_row_ = 0;
  int col_ = 0;
  std::uint64_t row_begin_ = 0;
  std::uint64_t start_end_ = 0;
  std::string* master_text_ = nullptr;
};

// One row written afresh: the edits of its cells, no cached results of formulas.
class RowWriter {
 public:
  RowWriter(const Layout& layout, const CellSet* kept_results, bool& removed_formula)
      : layout_(layout), kept_results_(kept_results), removed_formula_(removed_formula) {}

  // The row's new text; the original text, or none for a new row.
  std::string write(int number, std::string_view original, const std::map<int, SheetEditor::Edit>* edits,
                    const std::string& part_name) {
    pugi::xml_document doc;
    pugi::xml_node row;
    if (original.empty()) {
      row = doc.append_child((layout_.prefix + "row").c_str());
      row.append_attribute("r").set_value(number);
    } else {
      if (!doc.load_buffer(original.data(), original.size(), row_parse_options, pugi::encoding_utf8)) {
        throw WorkbookError("cannot write part " + part_name + ": row " + std::to_string(number) + " cannot be read");
      }
      row = root_element(doc);
      if (!row.attribute("r")) row.prepend_attribute("r").set_value(number);
    }
    index_cells(row, number);
    if (edits != nullptr) {
      for (const auto& [col, edit] : *edits) set_text(row, number, col, edit);
    }
    for (const auto& cell : cells_) {
      unshare_formula(cell.node, number, cell.col);
      if (kept_results_ == nullptr || !kept_results_->contains({number, cell.col})) drop_cached_result(cell.node);
    }
    if (original.empty() && cells_.empty()) return {};
    return serialize_xml(doc);
  }

 private:
  struct CellNode {
    int col;
    pugi::xml_node node;
  };

  void index_cells(pugi::xml_node row, int number) {
    cells_.clear();
    int previous_col = 0;
    for (auto cell = row.first_child(); cell; cell = cell.next_sibling()) {
      if (cell.type() != pugi::node_element || local_name(cell) != "c") continue;
      auto ref = cell.attribute("r");
      const auto parsed = parse_cell_ref(ref.value());
      const int col = parsed ? parsed->col : previous_col + 1;
      if (!ref) cell.prepend_attribute("r").set_value(cell_ref_text(number, col).c_str());
      previous_col = col;
      cells_.push_back({col, cell});
    }
    std::stable_sort(cells_.begin(), cells_.end(), [](const auto& a, const auto& b) { return a.col < b.col; });
  }

  pugi::xml_node cell_for_write(pugi::xml_node row, int number, int col, std::uint32_t style) {
    const auto it = std::lower_bound(cells_.begin(), cells_.end(), col, [](const auto& c, int n) { return c.col < n; });
    if (it != cells_.end() && it->col == col) {
      // Of two cells of one column the reader takes the last: one is left, the written one.
      auto duplicate = it + 1;
      while (duplicate != cells_.end() && duplicate->col == col) {
        row.remove_child(duplicate->node);
        duplicate = cells_.erase(duplicate);
      }
      return it->node;
    }
    const auto name = layout_.prefix + "c";
    pugi::xml_node node;
    if (it != cells_.end()) {
      node = row.insert_child_before(name.c_str(), it->node);
    } else if (const auto ext = child_named(row, "extLst")) {
      node = row.insert_child_before(name.c_str(), ext);
    } else {
      node = row.append_child(name.c_str());
    }
    node.append_attribute("r").set_value(cell_ref_text(number, col).c_str());
    if (style != 0) node.append_attribute("s").set_value(style);
    cells_.insert(it, CellNode{col, node});
    // spans is a hint of the row's columns; keep it true.
    if (auto spans = row.attribute("spans")) {
      const std::string_view text = spans.value();
      const auto colon = text.find(':');
      const int first = std::atoi(std::string(text.substr(0, colon)).c_str());
      const int last = colon == std::string_view::npos ? 0 : std::atoi(std::string(text.substr(colon + 1)).c_str());
      if (text.find(' ') != std::string_view::npos || first < 1 || last < first) {
        row.remove_attribute(spans);
      } else if (col < first || col > last) {
        spans.set_value((std::to_string(std::min(first, col)) + ":" + std::to_string(std::max(last, col))).c_str());
      }
    }
    return node;
  }

  void set_text(pugi::xml_node row, int number, int col, const SheetEditor::Edit& edit) {
    const bool exists = std::any_of(cells_.begin(), cells_.end(), [col](const auto& c) { return c.col == col; });
    if (edit.text.empty() && !exists) return;  // nothing to clear
    auto cell = cell_for_write(row, number, col, edit.style);
    if (const auto formula = child_named(cell, "f")) {
      removed_formula_ = true;
      cell.remove_child(formula);
    }
    for (const char* name : {"v", "is"}) {
      while (const auto child = child_named(cell, name)) cell.remove_child(child);
    }
    for (const char* name : {"t", "cm", "vm"}) cell.remove_attribute(name);
    if (edit.text.empty()) return;
    cell.append_attribute("t").set_value("inlineStr");
    auto inline_string = child_named(cell, "extLst")
                             ? cell.insert_child_before((layout_.prefix + "is").c_str(), child_named(cell, "extLst"))
                             : cell.append_child((layout_.prefix + "is").c_str());
    auto t = inline_string.append_child((layout_.prefix + "t").c_str());
    if (needs_space_preserve(edit.text)) t.append_attribute("xml:space").set_value("preserve");
    t.text().set(encode_ooxml_text(edit.text).c_str());
  }

  // A member of a shared formula whose master was overwritten gets its own formula.
  void unshare_formula(pugi::xml_node cell, int number, int col) {
    auto formula = child_named(cell, "f");
    if (!formula) return;
    if (std::string_view(formula.attribute("t").value()) == "shared") {
      const auto group = layout_.unshared.find(formula.attribute("si").value());
      if (group != layout_.unshared.end()) {
        const auto own = shift_formula(group->second.text, number - group->second.row, col - group->second.col);
        if (own.empty()) {
          cell.remove_child(formula);
        } else {
          formula.remove_attribute("t");
          formula.remove_attribute("si");
          formula.remove_attribute("ref");
          while (formula.first_child()) formula.remove_child(formula.first_child());
          formula.text().set(own.c_str());
        }
      }
    }
  }

  // A formula without a cached result is computed on load; a stale result would show.
  void drop_cached_result(pugi::xml_node cell) {
    if (!child_named(cell, "f")) return;
    while (const auto value = child_named(cell, "v")) cell.remove_child(value);
    const std::string_view type = cell.attribute("t").value();
    if (!type.empty() && type != "inlineStr") cell.remove_attribute("t");
  }

  const Layout& layout_;
  const CellSet* kept_results_;
  bool& removed_formula_;
  std::vector<CellNode> cells_;
};

// A change of the part's bytes in the second reading: [begin, end) replaced, or text
// inserted at begin when end == begin. One per changed row: kept small.
struct Change {
  enum Kind : std::uint8_t { dimension, sheet_data, new_rows, row };
  std::uint64_t begin;
  std::uint64_t end;
  Kind kind;
  std::uint32_t index;  // into the layout's rewritten rows, or the groups of new rows
};

}  // namespace

void SheetEditor::set_text(int row, int col, std::string_view text, std::uint32_t new_cell_style) {
  auto& cells = edits_[row];
  auto [it, added] = cells.try_emplace(col, Edit{std::string(text), new_cell_style});
  if (!added) it->second.text = std::string(text);
}

DeflatedPart SheetEditor::serialize() {
  LayoutFinder finder(edits_);
  parse_xml_stream(package_, part_name_, finder);
  const Layout layout = finder.finish();
  // Rows are written in UTF-8 among the part's own bytes.
  const auto refuse_encoding = [this](const std::string& encoding) {
    throw WorkbookError("cannot write part " + part_name_ + ": it is encoded in " + encoding +
                        ", and only UTF-8 parts are written");
  };
  if (!layout.encoding.empty() && strcasecmp(layout.encoding.c_str(), "UTF-8") != 0) refuse_encoding(layout.encoding);
  RowWriter writer(layout, kept_results_, removed_formula_);

  std::string dimension;
  if (!layout.dimension_name.empty() && !edits_.empty()) {
    std::string ref = layout.dimension_ref;
    for (const auto& [row, cells] : edits_) {
      for (const auto& [col, edit] : cells) {
        if (!edit.text.empty()) ref = widened_range(ref, row, col);
      }
    }
    dimension = "<" + layout.dimension_name + " ref=\"" + escaped_attribute(ref) + "\"/>";
  }
  // New rows, grouped by the offset before which they go.
  std::map<std::uint64_t, std::vector<int>> by_anchor;
  for (const auto& [row, anchor] : layout.anchors) by_anchor[anchor].push_back(row);
  std::vector<std::vector<int>> new_row_groups;
  const auto rows_text = [this, &writer](const std::vector<int>& rows) {
    std::string text;
    for (const int row : rows) text += writer.write(row, {}, &edits_.at(row), part_name_);
    return text;
  };
  const std::string sheet_data = layout.prefix + "sheetData";

  std::vector<Change> changes;
  changes.reserve(layout.rewritten.size() + by_anchor.size() + 2);
  if (!dimension.empty()) changes.push_back({layout.dimension_begin, layout.dimension_end, Change::dimension, 0});
  if (!layout.has_sheet_data || layout.sheet_data_empty) {
    if (layout.root_empty) throw WorkbookError("cannot write part " + part_name_ + ": its root element is empty");
    new_row_groups.emplace_back();
    for (const auto& [anchor, group] : by_anchor) {
      new_row_groups.back().insert(new_row_groups.back().end(), group.begin(), group.end());
    }
    const auto begin =
        layout.has_sheet_data ? layout.sheet_data_begin : layout.before_later_child.value_or(layout.root_end);
    changes.push_back({begin, layout.has_sheet_data ? layout.sheet_data_close : begin, Change::sheet_data, 0});
  } else {
    for (auto& [anchor, group] : by_anchor) {
      changes.push_back({anchor, anchor, Change::new_rows, static_cast<std::uint32_t>(new_row_groups.size())});
      new_row_groups.push_back(std::move(group));
    }
  }
  for (std::size_t i = 0; i < layout.rewritten.size(); ++i) {
    const auto& row = layout.rewritten[i];
    changes.push_back({row.begin, row.end, Change::row, static_cast<std::uint32_t>(i)});
  }
  // At one offset, insertions first.
  std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
    return a.begin != b.begin ? a.begin < b.begin : (a.end == a.begin) > (b.end == b.begin);
  });
  const auto replacement = [&](const Change& change, std::string_view original) -> std::string {
    switch (change.kind) {
      case Change::dimension:
        return dimension;
      case Change::sheet_data:
        return "<" + sheet_data + ">" + rows_text(new_row_groups[change.index]) + "</" + sheet_data + ">";
      case Change::new_rows:
        return rows_text(new_row_groups[change.index]);
      case Change::row: {
        const auto& row = layout.rewritten[change.index];
        const auto cells = edits_.find(row.number);
        return writer.write(row.number, original, cells == edits_.end() ? nullptr : &cells->second, part_name_);
      }
    }
    return {};
  };

  // The second reading: every byte outside the changes as it was.
  DeflatingWriter out;
  std::size_t next = 0;
  std::uint64_t position = 0;
  std::string captured;
  bool capturing = false;
  const auto emit = [&out](const std::string& text) { out.write(text.data(), text.size()); };
  const auto flush_insertions = [&] {
    while (!capturing && next < changes.size() && changes[next].begin == position) {
      if (changes[next].end == changes[next].begin) {
        emit(replacement(changes[next++], {}));
      } else {
        capturing = true;
        captured.clear();
      }
    }
  };
  package_.read_in_pieces(part_name_, [&](std::string_view piece) {
    if (position == 0 && (piece.starts_with("\xFF\xFE") || piece.starts_with("\xFE\xFF"))) refuse_encoding("UTF-16");
    while (!piece.empty()) {
      flush_insertions();
      if (capturing) {
        const auto take = std::min<std::uint64_t>(piece.size(), changes[next].end - position);
        captured.append(piece.substr(0, take));
        piece.remove_prefix(take);
        position += take;
        if (position == changes[next].end) {
          emit(replacement(changes[next++], captured));
          capturing = false;
        }
        continue;
      }
      const auto limit = next < changes.size() ? changes[next].begin - position : piece.size();
      const auto take = std::min<std::uint64_t>(piece.size(), limit);
      out.write(piece.data(), take);
      piece.remove_prefix(take);
      position += take;
    }
  });
  flush_insertions();
  if (next != changes.size()) throw WorkbookError("cannot write part " + part_name_ + ": it changed while written");
  return out.finish();
}

}  // namespace spotplan::workbook
