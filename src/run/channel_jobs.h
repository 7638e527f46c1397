// How many channels a run plans at once: the cores it may run on, the channels it has, and
// the memory that their processes would take.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace spotplan {

// A channel's planning at its peak (its process, its solver process and the solver's copy
// that hands over a better plan), from its model's size: a fixed part and a part per
// variable (show x day x spot), above every peak that bench/channel_memory measured on
// channels of 20 x 7 x 1 to 400 x 31 x 8 (14 MB to 336 MB; 9.2 to 13 KB a variable on
// channels of 50 shows and more).
inline constexpr std::int64_t channel_peak_fixed_bytes = std::int64_t{60} << 20;
inline constexpr std::int64_t channel_peak_bytes_per_variable = 9 << 10;
std::int64_t channel_peak_bytes(std::int64_t variables);

// The cores this process may run on (sched_getaffinity); at least 1.
int cores_to_run_on();
// MemAvailable of /proc/meminfo; none when it cannot be read.
std::optional<std::int64_t> available_memory_bytes();

struct ChannelJobs {
  int at_once = 1;
  int channels = 0;
  int cores = 1;
  std::optional<int> asked;       // --jobs N
  std::optional<int> memory_for;  // channels of the largest size that memory holds
};

// At most `asked` (else the cores), the channels, and what memory holds of the largest
// channel; at least 1.
ChannelJobs choose_channel_jobs(std::optional<int> asked, int channels, int cores,
                                std::optional<std::int64_t> available_bytes, std::int64_t largest_peak_bytes);

// "Channels at once: 8 of 12 channels, 8 cores; memory for 11".
std::string channel_jobs_line(const ChannelJobs& jobs);

}  // namespace spotplan
