#include "workbook/zip_package.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "files/regular_file.h"
#include "workbook/compound_file.h"
#include "workbook/errors.h"

namespace spotplan::workbook {

namespace {

std::string mebibytes(std::uint64_t bytes) {
  if (bytes % (std::uint64_t{1} << 20) != 0) return std::to_string(bytes) + " bytes";
  return std::to_string(bytes >> 20) + " MiB";
}

// What a compound file holds, said so that the planner knows what to do with it.
std::string compound_file_refusal(int fd) {
  const auto names = compound_file_entry_names(fd);
  const auto holds = [&names](std::string_view name) {
    return names && std::find(names->begin(), names->end(), name) != names->end();
  };
  if (holds("EncryptedPackage")) {
    return "the workbook is encrypted (it was saved with a password to open it): save it again without a password";
  }
  if (holds("Workbook") || holds("Book")) {
    return "the file is a workbook in the old .xls format, not an .xlsx workbook: save it again as an .xlsx workbook";
  }
  return "the file is an OLE compound file, not an .xlsx zip package: it is password protected or in the old .xls "
         "format";
}

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Without libzip's consistency check, which refuses what every other reader reads (a local
// header with another version number or a time 6 s off), these are the faults it caught.
// Part names are compared without letter case: two entries whose names differ only so
// are two parts of one name, and which of them a reader takes is anyone's guess.
void refuse_duplicate_names(zip_t* archive, zip_int64_t entries) {
  std::unordered_map<std::string, std::string> seen;  // lower-case name to the name
  for (zip_int64_t i = 0; i < entries; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name == nullptr) throw WorkbookError("damaged zip archive: entry " + std::to_string(i) + " has no name");
    const auto [it, added] = seen.emplace(lower_ascii(name), name);
    if (added) continue;
    if (it->second == name) throw WorkbookError("damaged zip archive: two entries are named " + it->second);
    throw WorkbookError("damaged zip archive: the entries " + it->second + " and " + name +
                        " differ only in letter case, and part names are compared without case");
  }
}

// Entries whose data overlap, the mark of a zip bomb that inflates one deflated block
// under many names: the compressed sizes that the entries claim add up to more than the
// file holds. Also bounds what a save copies.
void refuse_overlapping_entries(zip_t* archive, zip_int64_t entries, int fd) {
  struct stat file {};
  if (::fstat(fd, &file) != 0) throw WorkbookError(std::string("cannot read the file: ") + std::strerror(errno));
  constexpr std::uint64_t local_header_size = 30;
  std::uint64_t claimed = 0;
  for (zip_int64_t i = 0; i < entries; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0) continue;
    if ((stat.valid & ZIP_STAT_COMP_SIZE) != 0) claimed += stat.comp_size;
    claimed += local_header_size + (stat.name != nullptr ? std::strlen(stat.name) : 0);
  }
  const auto size = static_cast<std::uint64_t>(file.st_size);
  if (claimed > size) {
    throw WorkbookError("damaged zip archive: its entries claim " + std::to_string(claimed) +
                        " bytes of the file, which has " + std::to_string(size) + " bytes: entries overlap");
  }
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
    if (is_compound_file(fd_)) throw WorkbookError(compound_file_refusal(fd_));
    const int zip_fd = ::dup(fd_);
    if (zip_fd < 0) throw WorkbookError(std::string("cannot open the file: ") + std::strerror(errno));
    int code = 0;
    archive_ = zip_fdopen(zip_fd, ZIP_RDONLY, &code);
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
    refuse_duplicate_names(archive_, entries);
    refuse_overlapping_entries(archive_, entries, fd_);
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

std::string ZipPackage::missing_part(std::string_view part_name) const {
  std::string with_backslashes(part_name);
  std::replace(with_backslashes.begin(), with_backslashes.end(), '/', '\\');
  if (with_backslashes != part_name && has_part(with_backslashes)) {
    return "the zip archive names its entries with backslashes (" + with_backslashes + ") where a workbook has " +
           "slashes (" + std::string(part_name) + "): it was zipped by a tool that does not write .xlsx packages";
  }
  return "missing part " + std::string(part_name);
}

std::string ZipPackage::read(std::string_view part_name) {
  std::string data;
  read_in_pieces(part_name, [&data](std::string_view piece) { data.append(piece); });
  return data;
}

void ZipPackage::read_in_pieces(std::string_view part_name, const std::function<void(std::string_view)>& sink) {
  const std::string name(part_name);
  const auto index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_RAW);
  if (index < 0) throw WorkbookError(missing_part(name));
  zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr) throw WorkbookError("cannot read part " + name + ": " + zip_strerror(archive_));
  const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(file, zip_fclose);
  const bool first_read = counted_.insert(static_cast<zip_uint64_t>(index)).second;
  std::vector<char> chunk(64 * 1024);
  std::uint64_t part_bytes = 0;
  while (true) {
    const auto got = zip_fread(file, chunk.data(), chunk.size());
    if (got < 0) throw WorkbookError("cannot read part " + name + ": " + zip_file_strerror(file));
    if (got == 0) break;
    // Count what is actually inflated: the sizes in the archive's headers may lie. A part
    // read again (a written sheet, as the save copies it) counts towards the total once.
    if (first_read) inflated_total_ += static_cast<std::uint64_t>(got);
    part_bytes += static_cast<std::uint64_t>(got);
    if (part_bytes > limits_.max_part_bytes) {
      throw WorkbookError("part " + name + " is too large when inflated (more than " +
                          mebibytes(limits_.max_part_bytes) + ")");
    }
    if (inflated_total_ > limits_.max_total_bytes) {
      throw WorkbookError("the parts are too large when inflated (more than " + mebibytes(limits_.max_total_bytes) +
                          " in all)");
    }
    sink(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
  }
}

}  // namespace spotplan::workbook
