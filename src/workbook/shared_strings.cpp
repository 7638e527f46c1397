#include "workbook/shared_strings.h"

#include "workbook/ooxml_text.h"
#include "workbook/xml_part.h"
#include "workbook/xml_stream.h"

namespace spotplan::workbook {

namespace {

constexpr int item_depth = 2;  // <sst><si>

class StringTable final : public XmlStreamHandler {
 public:
  std::vector<std::string> strings;

  void start(std::string_view name, const char**, int depth, XmlSpan) override {
    const auto local = local_name(name.data());
    if (depth == item_depth && local == "si") {
      in_item_ = true;
      item_.clear();
    } else if (in_item_ && skip_depth_ == 0) {
      if (local == "rPh") skip_depth_ = depth;
      // The item's own <t>, or a run's: <si><t> or <si><r><t>.
      if (local == "t" && (depth == item_depth + 1 || (depth == item_depth + 2 && in_run_))) text_depth_ = depth;
      if (local == "r" && depth == item_depth + 1) in_run_ = true;
    }
  }

  void end(std::string_view, int depth, XmlSpan) override {
    if (depth == skip_depth_) skip_depth_ = 0;
    if (depth == text_depth_) text_depth_ = 0;
    if (depth == item_depth + 1) in_run_ = false;
    if (depth == item_depth && in_item_) {
      in_item_ = false;
      strings.push_back(decode_ooxml_escapes(item_));
    }
  }

  void text(std::string_view data, int depth) override {
    if (text_depth_ != 0 && depth == text_depth_) item_.append(data);
  }

 private:
  bool in_item_ = false;
  bool in_run_ = false;
  int text_depth_ = 0;
  int skip_depth_ = 0;
  std::string item_;
};

}  // namespace

std::vector<std::string> read_shared_strings(ZipPackage& package, const std::string& part_name) {
  StringTable table;
  parse_xml_stream(package, part_name, table);
  return std::move(table.strings);
}

}  // namespace spotplan::workbook
