#pragma once
// The process's resident memory as /proc tells it, for the benchmarks that count what a text costs in memory.

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace bench_support {

// A field of /proc/self/status in kB ("VmRSS:" what is resident now, "VmHWM:" the most since the last reset).
inline long status_kb(std::string_view field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with(field)) return std::stol(line.substr(field.size()));
  return 0;
}

// Resets the process's peak resident memory to what it holds now.
inline void reset_peak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

}  // namespace bench_support
