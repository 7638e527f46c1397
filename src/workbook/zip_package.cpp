#include "workbook/zip_package.h"

#include <unistd.h>
#include <zip.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "files/regular_file.h"
#include "workbook/errors.h"

namespace spotplan::workbook {

namespace {

std::string mebibytes(std::uint64_t bytes) {
  if (bytes % (std::uint64_t{1} << 20) != 0) return std::to_string(bytes) + " bytes";
  return std::to_string(bytes >> 20) + " MiB";
}

bool starts_with_ole_signature(int fd) {
  std::array<unsigned char, 4> head{};
  const auto got = pread(fd, head.data(), head.size(), 0);
  return got == 4 && head == std::array<unsigned char, 4>{0xD0, 0xCF, 0x11, 0xE0};
}

std::string zip_reason(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string reason = zip_error_strerror(&error);
  zip_error_fini(&error);
  return reason;
}

}  // namespace

ZipPackage::ZipPackage(const std::filesystem::path& path, const PackageLimits& limits) : limits_(limits) {
  files::InputFile file = files::open_regular_file(path);
  if (file.failure == files::OpenFailure::system_error) throw WorkbookError("cannot open the file: " + file.reason());
  if (!file) throw WorkbookError("not a regular file");
  fd_ = file.fd.release();
  try {
    if (starts_with_ole_signature(fd_)) {
      throw WorkbookError(
          "the file is an OLE compound file, not an .xlsx zip package: it is password protected or in the old "
          ".xls format");
    }
    const int zip_fd = ::dup(fd_);
    if (zip_fd < 0) throw WorkbookError(std::string("cannot open the file: ") + std::strerror(errno));
    int code = 0;
    archive_ = zip_fdopen(zip_fd, ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive_ == nullptr) {
      ::close(zip_fd);
      if (code == ZIP_ER_NOZIP) throw WorkbookError("not an .xlsx workbook: the file is not a zip archive");
      if (code == ZIP_ER_INCONS) throw WorkbookError("damaged zip archive: " + zip_reason(code));
      throw WorkbookError("cannot read the zip archive: " + zip_reason(code));
    }
    const auto entries = zip_get_num_entries(archive_, 0);
    if (entries < 0 || static_cast<std::uint64_t>(entries) > limits_.max_entries) {
      throw WorkbookError("the zip archive has too many entries (" + std::to_string(entries) + ", at most " +
                          std::to_string(limits_.max_entries) + ")");
    }
  } catch (...) {
    if (archive_ != nullptr) zip_discard(archive_);
    ::close(fd_);
    throw;
  }
}

ZipPackage::~ZipPackage() {
  zip_discard(archive_);
  ::close(fd_);
}

std::optional<std::string> ZipPackage::stored_name(std::string_view part_name) const {
  const std::string name(part_name);
  const auto index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_RAW);
  if (index < 0) return std::nullopt;
  const char* stored = zip_get_name(archive_, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
  if (stored == nullptr) return std::nullopt;
  return std::string(stored);
}

std::string ZipPackage::read(std::string_view part_name) {
  const std::string name(part_name);
  const auto index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_RAW);
  if (index < 0) throw WorkbookError("missing part " + name);
  zip_stat_t stat;
  zip_stat_init(&stat);
  zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat);
  zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr) throw WorkbookError("cannot read part " + name + ": " + zip_strerror(archive_));

  std::string data;
  if ((stat.valid & ZIP_STAT_SIZE) != 0) data.reserve(std::min<std::uint64_t>(stat.size, limits_.max_part_bytes));
  std::array<char, 64 * 1024> chunk{};
  while (true) {
    const auto got = zip_fread(file, chunk.data(), chunk.size());
    if (got < 0) {
      std::string reason = zip_file_strerror(file);
      zip_fclose(file);
      throw WorkbookError("cannot read part " + name + ": " + reason);
    }
    if (got == 0) break;
    // Count what is actually inflated: the sizes in the archive's headers may lie.
    inflated_total_ += static_cast<std::uint64_t>(got);
    if (data.size() + static_cast<std::uint64_t>(got) > limits_.max_part_bytes) {
      zip_fclose(file);
      throw WorkbookError("part " + name + " is too large when inflated (more than " +
                          mebibytes(limits_.max_part_bytes) + ")");
    }
    if (inflated_total_ > limits_.max_total_bytes) {
      zip_fclose(file);
      throw WorkbookError("the parts are too large when inflated (more than " + mebibytes(limits_.max_total_bytes) +
                          " in all)");
    }
    data.append(chunk.data(), static_cast<std::size_t>(got));
  }
  zip_fclose(file);
  return data;
}

}  // namespace spotplan::workbook
