// Read access to the zip package of a workbook, with limits on what hostile input may cost:
// the number of entries and the bytes actually inflated, per part and in total.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

struct zip;

namespace spotplan::workbook {

struct PackageLimits {
  std::uint64_t max_entries = 50'000;
  std::uint64_t max_part_bytes = std::uint64_t{256} << 20;
  std::uint64_t max_total_bytes = std::uint64_t{1} << 30;
};

class ZipPackage {
 public:
  // Opens the package; throws WorkbookError with the reason (not a zip, an encrypted or
  // old .xls workbook, damaged, two entries of one name, entries that overlap, too many
  // entries, cannot be read).
  ZipPackage(const std::filesystem::path& path, const PackageLimits& limits);
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  // The entry's name as stored, found regardless of letter case (part names are
  // case-insensitive), or nothing.
  std::optional<std::string> stored_name(std::string_view part_name) const;
  bool has_part(std::string_view part_name) const { return stored_name(part_name).has_value(); }
  // The reason for a refusal when a part that the layer needs is missing.
  std::string missing_part(std::string_view part_name) const;
  // Inflates a part. Throws WorkbookError when it is missing, damaged or over a limit.
  std::string read(std::string_view part_name);
  // Inflates a part piece by piece into sink, under the same limits, so that a large
  // sheet is never held whole.
  void read_in_pieces(std::string_view part_name, const std::function<void(std::string_view)>& sink);
  // The opened file, kept open so that a save copies exactly the bytes that were read.
  int file_descriptor() const { return fd_; }

 private:
  zip* archive_ = nullptr;
  int fd_ = -1;
  PackageLimits limits_;
  std::uint64_t inflated_total_ = 0;
  std::unordered_set<std::uint64_t> counted_;  // entries whose bytes count towards the total
};

}  // namespace spotplan::workbook
