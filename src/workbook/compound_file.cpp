#include "workbook/compound_file.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace spotplan::workbook {

namespace {

constexpr std::array<unsigned char, 8> signature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::uint32_t last_regular_sector = 0xFFFFFFFA;
constexpr std::size_t header_size = 512;
constexpr std::size_t header_fat_slots = 109;  // the first FAT sectors are listed in the header
constexpr std::size_t entry_size = 128;
// Bounds on the work that a file can ask for: a real directory has a few sectors.
constexpr std::size_t max_directory_sectors = 4096;
constexpr std::size_t max_extra_fat_list_sectors = 4096;

std::uint32_t u32_at(const unsigned char* bytes) {
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

class Reader {
 public:
  Reader(int fd, unsigned shift) : fd_(fd), sector_size_(std::size_t{1} << shift) {}
  std::size_t sector_size() const { return sector_size_; }

  bool read_sector(std::uint32_t sector, std::vector<unsigned char>& into) const {
    into.resize(sector_size_);
    const auto offset = static_cast<off_t>((static_cast<std::uint64_t>(sector) + 1) * sector_size_);
    return ::pread(fd_, into.data(), sector_size_, offset) == static_cast<ssize_t>(sector_size_);
  }

 private:
  int fd_;
  std::size_t sector_size_;
};

// The FAT's sectors in order: the header's list, then the chain of further list sectors.
std::optional<std::vector<std::uint32_t>> fat_sectors(const Reader& reader, const unsigned char* header) {
  std::vector<std::uint32_t> sectors;
  for (std::size_t i = 0; i < header_fat_slots; ++i) {
    const auto sector = u32_at(header + 0x4C + 4 * i);
    if (sector <= last_regular_sector) sectors.push_back(sector);
  }
  std::uint32_t next = u32_at(header + 0x44);
  std::vector<unsigned char> list;
  const std::size_t per_sector = reader.sector_size() / 4 - 1;  // the last slot links on
  for (std::size_t visited = 0; next <= last_regular_sector; ++visited) {
    if (visited == max_extra_fat_list_sectors || !reader.read_sector(next, list)) return std::nullopt;
    for (std::size_t i = 0; i < per_sector; ++i) {
      const auto sector = u32_at(list.data() + 4 * i);
      if (sector <= last_regular_sector) sectors.push_back(sector);
    }
    next = u32_at(list.data() + 4 * per_sector);
  }
  return sectors;
}

}  // namespace

bool is_compound_file(int fd) {
  std::array<unsigned char, signature.size()> head{};
  return ::pread(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) && head == signature;
}

std::optional<std::vector<std::string>> compound_file_entry_names(int fd) {
  std::array<unsigned char, header_size> header{};
  if (::pread(fd, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size())) return std::nullopt;
  if (std::memcmp(header.data(), signature.data(), signature.size()) != 0) return std::nullopt;
  const unsigned shift = header[0x1E] | (header[0x1F] << 8);
  if (shift != 9 && shift != 12) return std::nullopt;
  const Reader reader(fd, shift);
  const auto fat = fat_sectors(reader, header.data());
  if (!fat) return std::nullopt;
  const std::size_t links_per_sector = reader.sector_size() / 4;

  std::vector<std::string> names;
  std::vector<unsigned char> sector_bytes;
  std::vector<unsigned char> fat_bytes;
  std::uint32_t sector = u32_at(header.data() + 0x30);
  for (std::size_t visited = 0; sector <= last_regular_sector; ++visited) {
    if (visited == max_directory_sectors || !reader.read_sector(sector, sector_bytes)) return std::nullopt;
    for (std::size_t at = 0; at + entry_size <= sector_bytes.size(); at += entry_size) {
      const unsigned char* entry = sector_bytes.data() + at;
      const unsigned length = entry[0x40] | (entry[0x41] << 8);  // bytes of UTF-16, with the final 0
      const unsigned type = entry[0x42];
      if (type == 0 || length < 2 || length > 64) continue;
      std::string name;
      for (unsigned k = 0; k + 1 < length / 2; ++k) {
        const unsigned unit = entry[2 * k] | (entry[2 * k + 1] << 8);
        if (unit == 0 || unit >= 0x80) {
          name.clear();
          break;
        }
        name += static_cast<char>(unit);
      }
      if (!name.empty()) names.push_back(std::move(name));
    }
    // The next directory sector, from the FAT.
    const std::size_t fat_index = sector / links_per_sector;
    if (fat_index >= fat->size() || !reader.read_sector((*fat)[fat_index], fat_bytes)) return std::nullopt;
    sector = u32_at(fat_bytes.data() + 4 * (sector % links_per_sector));
  }
  return names;
}

}  // namespace spotplan::workbook
