#include "workbook/package_writer.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>

#include "files/file_io.h"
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

// The package as libzip edits it: the original is read from the opened workbook and the new
// package is written into the destination descriptor. With libzip's own file source it
// would write a temporary file of its own next to the target, which a kill leaves behind.
struct PackageFiles {
  int source_fd = -1;
  std::uint64_t source_size = 0;
  std::uint64_t read_offset = 0;
  int destination_fd = -1;
  std::uint64_t write_offset = 0;
  std::uint64_t written_size = 0;
  bool committed = false;
  zip_error_t error{};
};

zip_int64_t system_failure(PackageFiles& files, int zip_code) {
  zip_error_set(&files.error, zip_code, errno);
  return -1;
}

zip_int64_t read_source(PackageFiles& files, void* data, zip_uint64_t length) {
  for (;;) {
    const auto got = ::pread(files.source_fd, data, length, static_cast<off_t>(files.read_offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return system_failure(files, ZIP_ER_READ);
    files.read_offset += static_cast<std::uint64_t>(got);
    return got;
  }
}

zip_int64_t write_destination(PackageFiles& files, const void* data, zip_uint64_t length) {
  const auto* bytes = static_cast<const char*>(data);
  for (zip_uint64_t done = 0; done < length;) {
    const auto wrote =
        ::pwrite(files.destination_fd, bytes + done, length - done, static_cast<off_t>(files.write_offset + done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return system_failure(files, ZIP_ER_WRITE);
    done += static_cast<zip_uint64_t>(wrote);
  }
  files.write_offset += length;
  files.written_size = std::max(files.written_size, files.write_offset);
  return static_cast<zip_int64_t>(length);
}

zip_int64_t serve_package(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto& files = *static_cast<PackageFiles*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      files.read_offset = 0;
      return 0;
    case ZIP_SOURCE_READ:
      return read_source(files, data, length);
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &files.error);
      if (stat == nullptr) return -1;
      zip_stat_init(stat);
      stat->valid = ZIP_STAT_SIZE;
      stat->size = files.source_size;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_SEEK: {
      const auto offset =
          zip_source_seek_compute_offset(files.read_offset, files.source_size, data, length, &files.error);
      if (offset < 0) return -1;
      files.read_offset = static_cast<std::uint64_t>(offset);
      return 0;
    }
    case ZIP_SOURCE_TELL:
      return static_cast<zip_int64_t>(files.read_offset);
    case ZIP_SOURCE_BEGIN_WRITE:
      files.write_offset = 0;
      files.written_size = 0;
      return 0;
    case ZIP_SOURCE_WRITE:
      return write_destination(files, data, length);
    case ZIP_SOURCE_SEEK_WRITE: {
      const auto offset =
          zip_source_seek_compute_offset(files.write_offset, files.written_size, data, length, &files.error);
      if (offset < 0) return -1;
      files.write_offset = static_cast<std::uint64_t>(offset);
      return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
      return static_cast<zip_int64_t>(files.write_offset);
    case ZIP_SOURCE_COMMIT_WRITE:
      // Flushing and putting the file in place is the caller's part.
      files.committed = true;
      return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
      return 0;
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&files.error, data, length);
    case ZIP_SOURCE_FREE:
      return 0;  // the state belongs to write_package
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE,
                                            ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                                            ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_REMOVE, ZIP_SOURCE_ERROR,
                                            ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS, -1);
    default:
      // ZIP_SOURCE_REMOVE among them: a package always keeps its parts.
      zip_error_set(&files.error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

std::string error_text(zip_error_t& error) {
  std::string reason = zip_error_strerror(&error);
  zip_error_fini(&error);
  return reason;
}

}  // namespace

void copy_file_bytes(int source_fd, int destination_fd) {
  const files::CopyResult copied = files::copy_all(source_fd, destination_fd);
  if (copied.read_error != 0) {
    throw WorkbookError(std::string("cannot read the opened workbook: ") + std::strerror(copied.read_error));
  }
  if (copied.write_error != 0) {
    throw WorkbookError(std::string("cannot write the package: ") + std::strerror(copied.write_error));
  }
}

void write_package(int source_fd, int destination_fd, const std::vector<PartContent>& replaced,
                   const std::vector<std::string>& removed) {
  struct stat source_status {};
  if (::fstat(source_fd, &source_status) != 0) {
    throw WorkbookError(std::string("cannot read the opened workbook: ") + std::strerror(errno));
  }
  PackageFiles package_files;
  package_files.source_fd = source_fd;
  package_files.source_size = static_cast<std::uint64_t>(source_status.st_size);
  package_files.destination_fd = destination_fd;
  zip_error_init(&package_files.error);
  // The source's error is released on every way out; the source itself owns nothing.
  struct ErrorRelease {
    zip_error_t& error;
    ~ErrorRelease() { zip_error_fini(&error); }
  } release{package_files.error};

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_function_create(serve_package, &package_files, &error);
  if (source == nullptr) throw WorkbookError("cannot reopen the package: " + error_text(error));
  zip_t* archive = zip_open_from_source(source, 0, &error);
  if (archive == nullptr) {
    zip_source_free(source);
    throw WorkbookError("cannot reopen the package: " + error_text(error));
  }
  zip_error_fini(&error);
  const auto fail = [archive](const std::string& what) {
    const std::string reason = what + ": " + archive_reason(archive);
    zip_discard(archive);
    throw WorkbookError(reason);
  };
  for (const auto& part : replaced) {
    const auto index = zip_name_locate(archive, part.name.c_str(), ZIP_FL_ENC_RAW);
    auto served = std::make_unique<Served>(Served{&part.data});
    zip_error_init(&served->error);
    zip_source_t* part_source = zip_source_function(archive, serve_deflated, served.get());
    if (part_source == nullptr) fail("cannot write part " + part.name);
    served.release();  // the source owns it now
    const auto placed = index >= 0 ? zip_file_replace(archive, static_cast<zip_uint64_t>(index), part_source, 0)
                                   : zip_file_add(archive, part.name.c_str(), part_source, ZIP_FL_ENC_UTF_8);
    if (placed < 0) {
      zip_source_free(part_source);
      fail("cannot write part " + part.name);
    }
  }
  for (const auto& name : removed) {
    const auto index = zip_name_locate(archive, name.c_str(), ZIP_FL_ENC_RAW);
    if (index >= 0 && zip_delete(archive, static_cast<zip_uint64_t>(index)) < 0) fail("cannot remove part " + name);
  }
  // Unchanged entries are copied as their compressed bytes.
  if (zip_close(archive) < 0) fail("cannot write the package");
  if (!package_files.committed) copy_file_bytes(source_fd, destination_fd);  // nothing changed after all
}

}  // namespace spotplan::workbook
