// The measured results that the report reads: the benchmark medians from the benchmark library's
// JSON output, and the idle CPU of the real program from the idle measurement.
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
  int repetitions = 1;

  std::optional<double> Find(const std::string& name) const;
};

// The median aggregate of each benchmark, or the single run when it was not repeated. Runs that
// failed are left out.
BenchmarkMedians ReadMedians(const Json& document);

// Lines of "<percent of one core> <name of the screen>", in the order of the measurement.
std::vector<std::pair<std::string, double>> ReadIdleCpu(std::istream& in);
