// Reading the benchmark library's JSON results and the idle measurement's lines.
#include "results.h"

#include <sstream>

namespace {

// Reduces the parsed results to one time per benchmark, and plain text lines to pairs of name and
// value. Times are brought to microseconds on the way in; a unit other than ns, ms or s passes
// unchanged. ReadMedians skips failed runs, stores median aggregates at once and adds single runs
// only afterwards, where no median exists.
double ToMicros(double value, const std::string& unit) {
  if (unit == "ns") return value / 1e3;
  if (unit == "ms") return value * 1e3;
  if (unit == "s") return value * 1e6;
  return value;
}

// A missing or non-numeric value becomes 0, which the report's Get treats as not measured.
double NumberAt(const Json& run, std::string_view key) {
  const Json* value = run.Find(key);
  return value && value->type == Json::Type::kNumber ? value->number : 0;
}

bool Failed(const Json& run) {
  const Json* error = run.Find("error_occurred");
  return error && error->type == Json::Type::kBool && error->boolean;
}

}  // namespace

std::optional<double> BenchmarkMedians::Find(const std::string& name) const {
  auto found = micros.find(name);
  if (found == micros.end()) return std::nullopt;
  return found->second;
}

BenchmarkMedians ReadMedians(const Json& document) {
  BenchmarkMedians medians;
  const Json* runs = document.Find("benchmarks");
  if (!runs) return medians;
  // Held back until the loop ends, so that a median wins wherever it stands in the file.
  std::vector<std::pair<std::string, double>> single_runs;
  for (const Json& run : runs->items) {
    if (Failed(run)) continue;
    const std::string name = run.StringAt("run_name");
    const double micros = ToMicros(NumberAt(run, "real_time"), run.StringAt("time_unit"));
    if (run.StringAt("run_type") == "iteration") {
      single_runs.emplace_back(name, micros);
      continue;
    }
    // Other aggregates, such as the mean and the deviation, are ignored.
    if (run.StringAt("aggregate_name") != "median") continue;
    medians.names.push_back(name);
    medians.micros[name] = micros;
    medians.repetitions = static_cast<int>(NumberAt(run, "repetitions"));
  }
  for (const auto& [name, micros] : single_runs) {
    // emplace never overwrites, so a median or an earlier run of the same name stays, and the name
    // is listed only once.
    if (medians.micros.emplace(name, micros).second) medians.names.push_back(name);
  }
  return medians;
}

std::vector<std::pair<std::string, double>> ReadFigures(std::istream& in) {
  std::vector<std::pair<std::string, double>> figures;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    double value = 0;
    std::string name;
    // The name is the rest of the line and may contain spaces: "0.42 640x480" gives 0.42 and
    // "640x480". Lines without a number or a name are skipped.
    if (fields >> value >> std::ws && std::getline(fields, name) && !name.empty()) {
      figures.emplace_back(name, value);
    }
  }
  return figures;
}
