// Parts compressed for the zip package as they are written out, so that a large sheet is
// never held as text and as compressed data at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <zlib.h>
#include <pugixml.hpp>

namespace spotplan::workbook {

// Raw deflate data with what a zip entry records of its inflated form.
struct DeflatedPart {
  std::string compressed;
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
};

// Deflates at the fastest level (a written sheet is large, repetitive XML) whatever is
// written to it; pugixml serialises into it directly.
class DeflatingWriter final : public pugi::xml_writer {
 public:
  DeflatingWriter();
  ~DeflatingWriter() override;
  DeflatingWriter(const DeflatingWriter&) = delete;
  DeflatingWriter& operator=(const DeflatingWriter&) = delete;

  void write(const void* data, std::size_t size) override;
  // Ends the stream; throws WorkbookError if compression failed.
  DeflatedPart finish();

 private:
  void pump(int flush);

  z_stream stream_{};
  DeflatedPart part_;
  bool failed_ = false;
};

}  // namespace spotplan::workbook
