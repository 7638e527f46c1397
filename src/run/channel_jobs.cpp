#include "run/channel_jobs.h"

#include <fmt/format.h>
#include <sched.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace spotplan {

std::int64_t channel_peak_bytes(std::int64_t variables) {
  return channel_peak_fixed_bytes + channel_peak_bytes_per_variable * std::max<std::int64_t>(variables, 0);
}

int cores_to_run_on() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

std::optional<std::int64_t> available_memory_bytes() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    std::istringstream fields(line);
    std::string name;
    std::int64_t kilobytes = 0;
    if (fields >> name >> kilobytes && name == "MemAvailable:") return kilobytes * 1024;
  }
  return std::nullopt;
}

ChannelJobs choose_channel_jobs(std::optional<int> asked, int channels, int cores,
                                std::optional<std::int64_t> available_bytes, std::int64_t largest_peak_bytes) {
  ChannelJobs jobs{.channels = channels, .cores = cores, .asked = asked, .memory_for = std::nullopt};
  int at_once = std::min(asked.value_or(cores), std::max(channels, 1));
  if (available_bytes && largest_peak_bytes > 0) {
    const std::int64_t held = *available_bytes / largest_peak_bytes;
    jobs.memory_for = static_cast<int>(std::clamp<std::int64_t>(held, 0, 1'000'000));
    at_once = std::min(at_once, *jobs.memory_for);
  }
  jobs.at_once = std::max(at_once, 1);
  return jobs;
}

std::string channel_jobs_line(const ChannelJobs& jobs) {
  std::string line =
      fmt::format("Channels at once: {} of {} channel{}, ", jobs.at_once, jobs.channels, jobs.channels == 1 ? "" : "s");
  if (jobs.asked) line += fmt::format("--jobs {}, ", *jobs.asked);
  line += fmt::format("{} core{}", jobs.cores, jobs.cores == 1 ? "" : "s");
  if (jobs.memory_for) line += fmt::format("; memory for {}", *jobs.memory_for);
  return line;
}

}  // namespace spotplan
