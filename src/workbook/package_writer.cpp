#include "workbook/package_writer.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>

#include "workbook/errors.h"

namespace spotplan::workbook {

namespace {

std::string archive_reason(zip_t* archive) { return zip_strerror(archive); }

// A part deflated here, handed to libzip as compressed data that it copies as it is:
// libzip's own deflate runs at the slowest level, several times slower than a save may take.
struct Served {
  const DeflatedPart* part;
  std::size_t offset = 0;
  zip_error_t error{};
};

zip_int64_t serve_deflated(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* served = static_cast<Served*>(state);
  const DeflatedPart& part = *served->part;
  switch (command) {
    case ZIP_SOURCE_OPEN:
      served->offset = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const auto count = std::min<std::size_t>(length, part.compressed.size() - served->offset);
      std::memcpy(data, part.compressed.data() + served->offset, count);
      served->offset += count;
      return static_cast<zip_int64_t>(count);
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &served->error);
      if (stat == nullptr) return -1;
      zip_stat_init(stat);
      stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
      stat->size = part.size;
      stat->comp_size = part.compressed.size();
      stat->comp_method = ZIP_CM_DEFLATE;
      stat->crc = part.crc;
      stat->mtime = std::time(nullptr);
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&served->error, data, length);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&served->error);
      delete served;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&served->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

}  // namespace

void copy_file_bytes(int source_fd, const std::filesystem::path& destination) {
  const int out = ::open(destination.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (out < 0) throw WorkbookError("cannot write " + destination.string() + ": " + std::strerror(errno));
  std::array<char, 256 * 1024> buffer{};
  off_t offset = 0;
  std::string failure;
  while (failure.empty()) {
    const auto got = ::pread(source_fd, buffer.data(), buffer.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failure = std::string("cannot read the opened workbook: ") + std::strerror(errno);
    if (got <= 0) break;
    offset += got;
    for (ssize_t done = 0; done < got && failure.empty();) {
      const auto wrote = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote < 0) failure = "cannot write " + destination.string() + ": " + std::strerror(errno);
      done += wrote > 0 ? wrote : 0;
    }
  }
  if (::close(out) != 0 && failure.empty()) {
    failure = "cannot write " + destination.string() + ": " + std::strerror(errno);
  }
  if (!failure.empty()) throw WorkbookError(failure);
}

void write_package(int source_fd, const std::filesystem::path& destination, const std::vector<PartContent>& replaced,
                   const std::vector<std::string>& removed) {
  copy_file_bytes(source_fd, destination);
  int code = 0;
  zip_t* archive = zip_open(destination.c_str(), 0, &code);
  if (archive == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw WorkbookError("cannot reopen the copied package: " + reason);
  }
  const auto fail = [archive](const std::string& what) {
    const std::string reason = what + ": " + archive_reason(archive);
    zip_discard(archive);
    throw WorkbookError(reason);
  };
  for (const auto& part : replaced) {
    const auto index = zip_name_locate(archive, part.name.c_str(), ZIP_FL_ENC_RAW);
    auto served = std::make_unique<Served>(Served{&part.data});
    zip_error_init(&served->error);
    zip_source_t* source = zip_source_function(archive, serve_deflated, served.get());
    if (source == nullptr) fail("cannot write part " + part.name);
    served.release();  // the source owns it now
    const auto placed = index >= 0 ? zip_file_replace(archive, static_cast<zip_uint64_t>(index), source, 0)
                                   : zip_file_add(archive, part.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (placed < 0) {
      zip_source_free(source);
      fail("cannot write part " + part.name);
    }
  }
  for (const auto& name : removed) {
    const auto index = zip_name_locate(archive, name.c_str(), ZIP_FL_ENC_RAW);
    if (index >= 0 && zip_delete(archive, static_cast<zip_uint64_t>(index)) < 0) fail("cannot remove part " + name);
  }
  // Unchanged entries are copied as their compressed bytes.
  if (zip_close(archive) < 0) fail("cannot write the package");
}

}  // namespace spotplan::workbook
