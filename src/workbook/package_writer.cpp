#include "workbook/package_writer.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "workbook/errors.h"

namespace spotplan::workbook {

namespace {

std::string archive_reason(zip_t* archive) { return zip_strerror(archive); }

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
    zip_source_t* source = zip_source_buffer(archive, part.content.data(), part.content.size(), 0);
    if (source == nullptr) fail("cannot write part " + part.name);
    const auto placed = index >= 0 ? zip_file_replace(archive, static_cast<zip_uint64_t>(index), source, 0)
                                   : zip_file_add(archive, part.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (placed < 0) {
      zip_source_free(source);
      fail("cannot write part " + part.name);
    }
    const auto written = index >= 0 ? static_cast<zip_uint64_t>(index) : static_cast<zip_uint64_t>(placed);
    if (zip_set_file_compression(archive, written, ZIP_CM_DEFLATE, 6) < 0) fail("cannot compress part " + part.name);
  }
  for (const auto& name : removed) {
    const auto index = zip_name_locate(archive, name.c_str(), ZIP_FL_ENC_RAW);
    if (index >= 0 && zip_delete(archive, static_cast<zip_uint64_t>(index)) < 0) fail("cannot remove part " + name);
  }
  // Unchanged entries are copied as their compressed bytes.
  if (zip_close(archive) < 0) fail("cannot write the package");
}

}  // namespace spotplan::workbook
