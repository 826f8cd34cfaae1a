// The measured results that the report reads: the benchmark medians from the benchmark library's
// JSON output, and the idle CPU and the window figures of the real program from their
// measurements.
#pragma once

#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "json.h"

struct BenchmarkMedians {
  std::vector<std::string> names;        // in the order of the run
  std::map<std::string, double> micros;  // median real time
  std::map<std::string, double> bytes;   // the counter "bytes", where a benchmark sets it
  int repetitions = 1;

  std::optional<double> Find(const std::string& name) const;
};

// The median aggregate of each benchmark, or the single run when it was not repeated. Runs that
// failed are left out.
BenchmarkMedians ReadMedians(const Json& document);

// What the run ran on, from the results' context: the processor, its caches, its clock (estimated
// by the benchmarks and nominal) and the load when the run began.
std::string MachineLine(const Json& document);

// Lines of "<number> <name>", in the order of the measurement: the idle CPU ("<percent of one
// core> <screen>") and the real window's figures ("<median> <name>").
std::vector<std::pair<std::string, double>> ReadFigures(std::istream& in);
