#include "workbook/sheet_reader.h"

#include <charconv>
#include <cstring>
#include <optional>

#include "workbook/cell_ref.h"
#include "workbook/errors.h"
#include "workbook/ooxml_text.h"
#include "workbook/xml_part.h"
#include "workbook/xml_stream.h"

namespace spotplan::workbook {

namespace {

std::uint32_t style_index(const char* text) {
  std::uint32_t value = 0;
  std::from_chars(text, text + std::strlen(text), value);
  return value;
}

bool xsd_true(const char* value) { return std::strcmp(value, "1") == 0 || std::strcmp(value, "true") == 0; }

[[noreturn]] void bad_reference(std::string_view what, std::string_view text, std::string_view part_name) {
  throw WorkbookError("bad " + std::string(what) + " \"" + std::string(text) + "\" in part " + std::string(part_name));
}

// Depths of the elements read: the root is 1.
constexpr int section_depth = 2;  // cols, sheetData
constexpr int row_depth = 3;      // col, row
constexpr int cell_depth = 4;     // c
constexpr int value_depth = 5;    // v, is

// The state of one walk through a sheet part.
class SheetBuilder final : public XmlStreamHandler {
 public:
  SheetBuilder(const Styles& styles, const ValueContext& context, const std::string& part_name)
      : styles_(styles), context_(context), part_name_(part_name) {}

  SheetContent finish() {
    content_.index.finish();
    return std::move(content_);
  }

  void start(std::string_view name, const char** attributes, int depth, XmlSpan) override {
    const auto local = local_name(name.data());
    if (depth == 1) {
      content_.has_cells = has_cells(local);
      return;
    }
    if (!content_.has_cells) return;
    if (depth == section_depth) {
      // Only the first sheetData holds cells: the editor writes into that one.
      const bool first_data = local == "sheetData" && !seen_sheet_data_;
      seen_sheet_data_ = seen_sheet_data_ || first_data;
      section_ = local == "cols" ? Section::cols : first_data ? Section::sheet_data : Section::other;
    } else if (depth == row_depth && section_ == Section::cols && local == "col") {
      read_column(attributes);
    } else if (depth == row_depth && section_ == Section::sheet_data && local == "row") {
      start_row(attributes);
    } else if (depth == cell_depth && row_ != nullptr && local == "c") {
      start_cell(attributes);
    } else if (depth == value_depth && in_cell_) {
      if (local == "v") {
        in_value_ = true;
        value_.emplace();
      } else if (local == "is") {
        in_inline_ = true;
        inline_.emplace();
      } else if (local == "f") {
        formula_ = true;  // also a shared formula's dependent cell, whose <f> holds no text
      }
    } else if (in_inline_ && skip_depth_ == 0) {
      // An inline string's text: its own <t> and those of its runs, not phonetic runs.
      if (local == "rPh") skip_depth_ = depth;
      if (local == "t" && (depth == value_depth + 1 || (depth == value_depth + 2 && in_run_))) text_depth_ = depth;
      if (local == "r" && depth == value_depth + 1) in_run_ = true;
    }
  }

  void end(std::string_view name, int depth, XmlSpan) override {
    if (depth == skip_depth_) skip_depth_ = 0;
    if (depth == text_depth_) text_depth_ = 0;
    if (depth == value_depth + 1) in_run_ = false;
    if (depth == value_depth) {
      in_value_ = false;
      in_inline_ = false;
    } else if (depth == cell_depth && in_cell_) {
      finish_cell();
    } else if (depth == row_depth && row_ != nullptr) {
      row_ = nullptr;
    } else if (depth == section_depth) {
      section_ = Section::other;
    }
    (void)name;
  }

  void text(std::string_view data, int depth) override {
    if (in_value_ && depth == value_depth) value_->append(data);
    if (in_inline_ && text_depth_ != 0 && depth == text_depth_) inline_->append(data);
  }

 private:
  enum class Section { other, cols, sheet_data };

  void read_column(const char** attributes) {
    int min = 0, max = 0;
    std::uint32_t style = 0;
    for (auto a = attributes; *a != nullptr; a += 2) {
      const std::string_view name = a[0];
      if (name == "min") min = std::atoi(a[1]);
      if (name == "max") max = std::atoi(a[1]);
      if (name == "style") style = style_index(a[1]);
    }
    if (min >= 1 && max >= min) content_.index.add_column_style({min, max, style});
  }

  void start_row(const char** attributes) {
    int number = previous_row_ + 1;
    const char* r = nullptr;
    bool hidden = false, custom_format = false;
    std::uint32_t style = 0;
    for (auto a = attributes; *a != nullptr; a += 2) {
      const std::string_view name = a[0];
      if (name == "r") r = a[1];
      if (name == "hidden") hidden = xsd_true(a[1]);
      if (name == "customFormat") custom_format = xsd_true(a[1]);
      if (name == "s") style = style_index(a[1]);
    }
    if (r != nullptr) {
      const auto parsed = parse_row_number(r);
      if (!parsed) bad_reference("row number", r, part_name_);
      number = *parsed;
    } else if (number > max_rows) {
      bad_reference("row number", "(after row 1048576)", part_name_);
    }
    previous_row_ = number;
    previous_col_ = 0;
    row_ = &content_.index.add_row(number);
    row_->hidden = hidden;
    row_->custom_format = custom_format;
    row_->style = style;
  }

  void start_cell(const char** attributes) {
    in_cell_ = true;
    col_ = previous_col_ + 1;
    style_ = 0;
    type_.clear();
    formula_ = false;
    value_.reset();
    inline_.reset();
    bool has_ref = false;
    for (auto a = attributes; *a != nullptr; a += 2) {
      const std::string_view name = a[0];
      if (name == "r") {
        const auto ref = parse_cell_ref(a[1]);
        if (!ref || ref->row != row_->row) bad_reference("cell reference", a[1], part_name_);
        col_ = ref->col;
        has_ref = true;
      } else if (name == "s") {
        style_ = style_index(a[1]);
      } else if (name == "t") {
        type_ = a[1];
      }
    }
    if (!has_ref && col_ > max_columns) bad_reference("cell reference", "(after column XFD)", part_name_);
    previous_col_ = col_;
  }

  void finish_cell() {
    in_cell_ = false;
    StoredCell stored;
    stored.type = type_;
    if (value_) stored.value_text = *value_;
    std::string inline_text;
    if (inline_) {
      inline_text = decode_ooxml_escapes(*inline_);
      stored.inline_text = inline_text;
    }
    auto value = cell_value(stored, styles_.at(style_).date_kind, context_);
    row_->cells.push_back(CellRecord{col_, style_, content_.index.add_value(std::move(value))});
    if (formula_) content_.index.mark_formula(row_->row, col_);
  }

  const Styles& styles_;
  const ValueContext& context_;
  const std::string& part_name_;
  SheetContent content_;
  Section section_ = Section::other;
  bool seen_sheet_data_ = false;
  RowRecord* row_ = nullptr;
  int previous_row_ = 0;
  int previous_col_ = 0;
  bool in_cell_ = false;
  bool in_value_ = false;
  bool in_inline_ = false;
  bool in_run_ = false;
  bool formula_ = false;
  int text_depth_ = 0;  // the depth of the <t> being read, or 0
  int skip_depth_ = 0;  // the depth of the phonetic run being passed over, or 0
  int col_ = 0;
  std::uint32_t style_ = 0;
  std::string type_;
  std::optional<std::string> value_;
  std::optional<std::string> inline_;
};

}  // namespace

bool has_cells(std::string_view root_name) { return root_name == "worksheet" || root_name == "macrosheet"; }

SheetContent read_sheet(ZipPackage& package, const std::string& part_name, const Styles& styles,
                        const ValueContext& context) {
  SheetBuilder builder(styles, context, part_name);
  parse_xml_stream(package, part_name, builder);
  return builder.finish();
}

}  // namespace spotplan::workbook
