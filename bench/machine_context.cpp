// What the run ran on, added to the results' context for the report beside the caches and the load
// that the benchmark library records itself: the processor's name, and its clock estimated from a
// chain of dependent additions (one a cycle on every x86 core), as the machine gives no counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

std::string ProcessorName() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.starts_with("model name")) {
      const size_t colon = line.find(':');
      if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
    }
  }
  return "unknown";
}

#if defined(__x86_64__)
// Cycles per second of 8 dependent additions an iteration; the loop's own counter and branch run
// beside the chain. The fastest of many short tries (2 ms each at 4 GHz), as a busy machine only
// slows a try, and a short one is more often left alone.
double ClockEstimateGhz() {
  constexpr uint64_t kIterations = 1'000'000;
  double best_seconds = 1e9;
  for (int attempt = 0; attempt < 100; ++attempt) {
    uint64_t value = 0;
    const auto start = std::chrono::steady_clock::now();
    for (uint64_t i = 0; i < kIterations; ++i) {
      asm volatile(
          "add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\t"
          "add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0"
          : "+r"(value));
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    best_seconds = std::min(best_seconds, elapsed.count());
  }
  return 8.0 * kIterations / best_seconds / 1e9;
}
#else
double ClockEstimateGhz() {
  return 0;
}
#endif

const bool added = [] {
  benchmark::AddCustomContext("processor", ProcessorName());
  char clock[32];
  std::snprintf(clock, sizeof clock, "%.2f", ClockEstimateGhz());
  benchmark::AddCustomContext("clock_estimate_ghz", clock);
  return true;
}();

}  // namespace
