// Reading the benchmark library's JSON results and the idle measurement's lines.
#include "results.h"

#include <sstream>

namespace {

// Brings a time to microseconds by its unit: 2500 "ns" becomes 2.5. A value with another unit,
// "us" among them, passes through unchanged.
double ToMicros(double value, const std::string& unit) {
  if (unit == "ns") return value / 1e3;
  if (unit == "ms") return value * 1e3;
  if (unit == "s") return value * 1e6;
  return value;
}

// Gives 0 when the member is missing or not a number. For a time, the report then treats that 0 as
// not measured.
double NumberAt(const Json& run, std::string_view key) {
  const Json* value = run.Find(key);
  return value && value->type == Json::Type::kNumber ? value->number : 0;
}

// A run without the member counts as successful.
bool Failed(const Json& run) {
  const Json* error = run.Find("error_occurred");
  return error && error->type == Json::Type::kBool && error->boolean;
}

// "48 KiB", "1 MiB".
std::string Size(double bytes) {
  std::ostringstream text;
  // Binary units: 49152 / 1024 gives "48 KiB", and from 1048576 bytes up the text is in MiB.
  if (bytes >= 1 << 20) {
    text << bytes / (1 << 20) << " MiB";
  } else {
    text << bytes / (1 << 10) << " KiB";
  }
  return text.str();
}

// Each piece begins with a comma so that it can follow the CPU count directly. A level 1 data
// cache of 49152 bytes used by one CPU gives ", L1d 48 KiB a core". Instruction caches are left
// out.
std::string Caches(const Json& caches) {
  std::string text;
  for (const Json& cache : caches.items) {
    const std::string type = cache.StringAt("type");
    if (type == "Instruction") continue;
    const auto level = static_cast<int>(NumberAt(cache, "level"));
    const auto sharing = static_cast<int>(NumberAt(cache, "num_sharing"));
    text += ", L" + std::to_string(level) + (type == "Data" ? "d " : " ") +
            Size(NumberAt(cache, "size")) +
            (sharing > 1 ? " shared by " + std::to_string(sharing) : " a core");
  }
  return text;
}

}  // namespace

std::string MachineLine(const Json& document) {
  const Json* context = document.Find("context");
  if (!context) return "Machine: not recorded";
  std::ostringstream text;
  text << "Machine: " << context->StringAt("processor") << ", "
       << static_cast<int>(NumberAt(*context, "num_cpus")) << " CPUs";
  if (const Json* caches = context->Find("caches")) text << Caches(*caches);
  text << "; clock about " << context->StringAt("clock_estimate_ghz")
       << " GHz (a chain of dependent additions), " << NumberAt(*context, "mhz_per_cpu")
       << " MHz nominal";
  if (const Json* load = context->Find("load_avg"); load && !load->items.empty()) {
    // Set this late because fixed notation stays on in the stream and would change the numbers
    // written before it.
    text.precision(1);
    text << std::fixed << "; load average " << load->items[0].number << " at the start";
  }
  return text.str();
}

std::optional<double> BenchmarkMedians::Find(const std::string& name) const {
  auto found = micros.find(name);
  if (found == micros.end()) return std::nullopt;
  return found->second;
}

BenchmarkMedians ReadMedians(const Json& document) {
  BenchmarkMedians medians;
  const Json* runs = document.Find("benchmarks");
  if (!runs) return medians;
  // Single runs wait here until the medians have been read, so that a median takes precedence
  // wherever it stands in the file.
  std::vector<std::pair<std::string, double>> single_runs;
  for (const Json& run : runs->items) {
    if (Failed(run)) continue;
    const std::string name = run.StringAt("run_name");
    const double micros = ToMicros(NumberAt(run, "real_time"), run.StringAt("time_unit"));
    if (run.StringAt("run_type") == "iteration") {
      single_runs.emplace_back(name, micros);
      continue;
    }
    // Other aggregates, such as the mean, are passed over.
    if (run.StringAt("aggregate_name") != "median") continue;
    medians.names.push_back(name);
    medians.micros[name] = micros;
    if (const Json* bytes = run.Find("bytes"); bytes && bytes->type == Json::Type::kNumber) {
      medians.bytes[name] = bytes->number;
    }
    // One count serves the whole report: that of the last median read.
    medians.repetitions = static_cast<int>(NumberAt(run, "repetitions"));
  }
  for (const auto& [name, micros] : single_runs) {
    // emplace refuses a name that already has a time. Repetitions of a benchmark with a median are
    // thus dropped, and without one the first run counts.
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
    // The name is the rest of the line and may contain spaces: "0.3 two words" gives 0.3 and "two
    // words". Lines without a leading number or without a name are skipped.
    if (fields >> value >> std::ws && std::getline(fields, name) && !name.empty()) {
      figures.emplace_back(name, value);
    }
  }
  return figures;
}
