#include "workbook/deflated_part.h"

#include <algorithm>
#include <climits>

#include "workbook/errors.h"

namespace spotplan::workbook {

DeflatingWriter::DeflatingWriter() {
  failed_ = deflateInit2(&stream_, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK;
}

DeflatingWriter::~DeflatingWriter() { deflateEnd(&stream_); }

void DeflatingWriter::pump(int flush) {
  constexpr std::size_t step = 64 * 1024;
  while (!failed_) {
    const auto used = part_.compressed.size();
    part_.compressed.resize(used + step);
    stream_.next_out = reinterpret_cast<Bytef*>(part_.compressed.data() + used);
    stream_.avail_out = static_cast<uInt>(step);
    const int result = deflate(&stream_, flush);
    part_.compressed.resize(used + step - stream_.avail_out);
    if (result == Z_STREAM_ERROR) failed_ = true;
    if (flush == Z_FINISH ? result == Z_STREAM_END : (stream_.avail_in == 0 && stream_.avail_out != 0)) break;
  }
}

void DeflatingWriter::write(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const Bytef*>(data);
  while (size > 0 && !failed_) {
    const auto chunk = static_cast<uInt>(std::min<std::size_t>(size, UINT_MAX));
    part_.crc = static_cast<std::uint32_t>(crc32(part_.crc, bytes, chunk));
    part_.size += chunk;
    stream_.next_in = const_cast<Bytef*>(bytes);
    stream_.avail_in = chunk;
    pump(Z_NO_FLUSH);
    bytes += chunk;
    size -= chunk;
  }
}

DeflatedPart DeflatingWriter::finish() {
  stream_.avail_in = 0;
  pump(Z_FINISH);
  if (failed_) throw WorkbookError("cannot compress a part");
  part_.compressed.shrink_to_fit();
  return std::move(part_);
}

}  // namespace spotplan::workbook
