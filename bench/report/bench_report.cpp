// The report at the end of `make bench`: a table of the benchmark medians, then each performance
// target with PASS or FAIL. It is a report, not a gate: it exits 0 whatever the numbers say.
//
//   vrchovar_bench_report RESULTS_JSON [IDLE_CPU_FILE [WINDOW_FILE [COMMANDS_FILE]]]
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "json.h"
#include "results.h"

namespace {

// Limits for the PASS or FAIL lines. The two speed-ups are lower bounds on a ratio; the others are
// upper bounds. Names ending in Micros are in microseconds, the unit of the medians, so 50'000
// prints as "50.000 ms".
constexpr double kPeerSpeedUp = 8;
constexpr double kPlainRasteriserSpeedUp = 2;
constexpr double kConvert640Micros = 40;
constexpr double kConvert1024Micros = 100;
constexpr double kDragStepMicros = 300;
constexpr double kIdlePercent = 1;
constexpr double kKeyToFrameEditMicros = 2000;
constexpr double kKeyToFrameViewMicros = 2500;
constexpr double kExecToFirstFrameMicros = 50'000;
constexpr double kResidentMegabytes = 25;
constexpr double kPresentFloorRatio = 4;
constexpr double kPresent4kMicros = 1500;
constexpr double kFullFrame4kMicros = 2000;
constexpr double kFullFrame4kCpuMicros = 3000;
constexpr double kDragFrame4kMicros = 500;
// A multiple of the start-floor program's time from the same run, so the limit moves with the
// machine: a floor of 2000 µs allows 3000 µs.
constexpr double kStartOverFloor = 1.5;
constexpr double kRenderMicros = 10'000;
constexpr double kImportMicros = 12'000;
constexpr double kCommandMegabytes = 16;
// Whatever size a PNG declares, its import reads it a row at a time.
constexpr double kImportBombMegabytes = 32;
// For 500 thumbnails together, which comes to 4000 µs, or 4 ms, a picture.
constexpr double kThumbnailBatchMicros = 2'000'000;
// The page against the desktop's window in the same run.
constexpr double kPageHelpOverWindow = 1.2;
// Applies to the page's figures other than the help's opening and the idle CPU, which have limits
// of their own.
constexpr double kPageFrameOverWindow = 1.5;

// These spellings are joined into benchmark names, so they must match the names in the results
// letter for letter; otherwise the checks report "not measured".
const char* const kSizes[] = {"640x480", "1024x768"};
const char* const kModes[] = {"wireframe", "polygons"};

std::string FormatTime(double micros) {
  char text[32];
  if (micros >= 1000) {
    std::snprintf(text, sizeof text, "%.3f ms", micros / 1000);
  } else {
    std::snprintf(text, sizeof text, "%.1f µs", micros);
  }
  return text;
}

// Rounds for display while the checks compare the unrounded ratio. A speed-up of 7.96 therefore
// prints as "8.0x" and still fails a target of 8.
std::string FormatRatio(double ratio) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1fx", ratio);
  return text;
}

// Builds the name under which a redraw is looked up, such as
// "DrawRelief/640x480/wireframe/generated/scale:3". The scale is text because it can also be
// "100_panned".
std::string Redraw(const std::string& size, const std::string& mode, const std::string& scale) {
  return "DrawRelief/" + size + "/" + mode + "/generated/scale:" + scale;
}

// Prints the target lines and looks up the medians they need. It keeps a reference to the medians,
// so they must outlive it; main declares them first.
class Report {
 public:
  explicit Report(const BenchmarkMedians& medians) : medians_(medians) {}

  // The caller makes the comparison and passes the verdict, since some targets are lower bounds
  // and others upper bounds.
  void Line(bool pass, const std::string& text) {
    std::cout << "  " << (pass ? "PASS" : "FAIL") << "  " << text << "\n";
  }
  void Missing(const std::string& text) { std::cout << "  ----  " << text << ": not measured\n"; }

  // The medians of these benchmarks, or nothing when one is missing, which the report then says.
  std::optional<std::vector<double>> Get(std::initializer_list<std::string> names,
                                         const std::string& what) {
    // The values come back in the order of the names asked for, and the callers index them by that
    // order.
    std::vector<double> micros;
    for (const std::string& name : names) {
      std::optional<double> found = medians_.Find(name);
      // A median of zero or less counts as not measured. This keeps zero out of the ratios the
      // checks divide by, and covers a run without a numeric time, which NumberAt reads as 0.
      if (!found || *found <= 0) {
        Missing(what);
        return std::nullopt;
      }
      micros.push_back(*found);
    }
    return micros;
  }

 private:
  const BenchmarkMedians& medians_;
};

// The part after this prefix names the drawing and is the same for the peers, so swapping the
// prefix finds the peer's time for the same drawing.
constexpr std::string_view kRedraw = "DrawRelief/";
// The order is that of the table's columns after DrawRelief. PrintOthers tests both entries by
// index, so a new peer needs a change there and in the table's heading.
constexpr std::string_view kPeers[] = {"SdlRenderer/", "SdlGfx/"};

// compare clamps the length to the end of the name, so a name shorter than the prefix is simply
// unequal.
bool StartsWith(const std::string& name, std::string_view prefix) {
  return name.compare(0, prefix.size(), prefix) == 0;
}

// Right-aligned in `width` columns; UTF-8 continuation bytes ("µ") take no column.
std::string Cell(std::string text, size_t width) {
  // Counts the bytes that start a character. "12.3 µs" has 8 bytes but 7 columns, so a width of 14
  // puts 7 spaces before it.
  const auto columns = static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
  // The test also keeps the unsigned subtraction from wrapping; a text wider than the cell stays
  // whole and pushes the row out.
  if (columns < width) text.insert(0, width - columns, ' ');
  return text;
}

// A missing time gives 14 blanks rather than an empty text, so the columns after it keep their
// places.
std::string TimeCell(const BenchmarkMedians& medians, const std::string& name) {
  std::optional<double> micros = medians.Find(name);
  return Cell(micros ? FormatTime(*micros) : "", 14);
}

// One row per drawing ("640x480/wireframe/flat/scale:1"), our redraw beside the peers'.
void PrintRedraws(const BenchmarkMedians& medians) {
  // The three 14-column headings match the width that TimeCell pads to; change them together.
  std::printf("  %-8s %-10s %-10s %-11s%14s%14s%14s\n", "screen", "mode", "landscape", "scale",
              "DrawRelief", "SDL renderer", "SDL2_gfx");
  // Rows follow the redraws that were run. A peer's drawing with no redraw of ours gets no row
  // here, and PrintOthers leaves it out too.
  for (const std::string& name : medians.names) {
    if (!StartsWith(name, kRedraw)) continue;
    const std::string drawing = name.substr(kRedraw.size());
    std::istringstream parts(drawing);
    std::string size, mode, landscape, scale;
    std::getline(parts, size, '/');
    std::getline(parts, mode, '/');
    std::getline(parts, landscape, '/');
    // Without a delimiter this takes the rest of the name, even if it held another slash.
    std::getline(parts, scale);
    // Turns "scale:100_panned" into "100 panned", which fits the 11-column field. The lookups
    // below use the untouched `drawing`, not these display parts.
    if (StartsWith(scale, "scale:")) scale.erase(0, 6);
    std::replace(scale.begin(), scale.end(), '_', ' ');
    std::string row = TimeCell(medians, name);
    for (std::string_view peer : kPeers) row += TimeCell(medians, std::string(peer) + drawing);
    // Removes the blanks that missing peer times leave at the end of the row.
    row.erase(row.find_last_not_of(' ') + 1);
    std::printf("  %-8s %-10s %-10s %-11s%s\n", size.c_str(), mode.c_str(), landscape.c_str(),
                scale.c_str(), row.c_str());
  }
}

void PrintOthers(const BenchmarkMedians& medians) {
  // The first pass collects the names and the longest length, since the times can be aligned only
  // once that is known.
  size_t width = 0;
  std::vector<std::string> others;
  for (const std::string& name : medians.names) {
    if (StartsWith(name, kRedraw) || StartsWith(name, kPeers[0]) || StartsWith(name, kPeers[1])) {
      continue;
    }
    others.push_back(name);
    width = std::max(width, name.size());
  }
  for (const std::string& name : others) {
    // `width` is the longest of these names, so the subtraction cannot go below zero.
    std::cout << "  " << name << std::string(width - name.size(), ' ') << TimeCell(medians, name);
    if (const auto bytes = medians.bytes.find(name); bytes != medians.bytes.end()) {
      // printf and std::cout take turns on one line here. Their output stays in order because the
      // standard streams are synchronised by default; turning that off could mix up the report.
      std::printf("  %8.0f bytes", bytes->second);
    }
    std::cout << "\n";
  }
}

void PrintMedians(const BenchmarkMedians& medians) {
  // The count stays 1 when the results hold no median aggregates, so such a run is headed as
  // single runs.
  if (medians.repetitions > 1) {
    std::cout << "Medians of " << medians.repetitions << " repetitions, real time\n\n";
  } else {
    std::cout << "Single runs, real time\n\n";
  }
  PrintRedraws(medians);
  std::cout << "\n";
  PrintOthers(medians);
}

// Compares our redraw with the faster of the two peers for each screen and mode. With ours at 100
// µs and the peers at 900 and 1200 µs, the ratio is 900 / 100 = 9, which passes 8. If one of the
// three is missing, that comparison is skipped.
void CheckAgainstPeers(Report& report) {
  for (const std::string size : kSizes) {
    for (const std::string mode : kModes) {
      const std::string what = "redraw " + size + " " + mode + " (scale 3, generated)";
      const std::string drawing = "/" + size + "/" + mode + "/generated/scale:3";
      const auto micros =
          report.Get({Redraw(size, mode, "3"), "SdlRenderer" + drawing, "SdlGfx" + drawing}, what);
      if (!micros) continue;
      const double ours = (*micros)[0];
      // Indexes 1 and 2 follow the order of the names given to Get above. A tie goes to
      // SdlRenderer, which affects only the name printed.
      const bool sdl_faster = (*micros)[1] <= (*micros)[2];
      const double peer = sdl_faster ? (*micros)[1] : (*micros)[2];
      const double ratio = peer / ours;
      report.Line(ratio >= kPeerSpeedUp,
                  what + ": " + FormatTime(ours) + ", " + FormatRatio(ratio) + " faster than " +
                      (sdl_faster ? "SdlRenderer" : "SdlGfx") + " (" + FormatTime(peer) +
                      "); target >= " + FormatRatio(kPeerSpeedUp));
    }
  }
}

// The ratio is the plain rasteriser's time over ours, so larger is better: 250 µs against 100 µs
// gives 2.5x and passes.
void CheckAgainstPlainRasteriser(Report& report) {
  for (const std::string size : kSizes) {
    const std::string what = "redraw " + size + " wireframe vs a plain clipped rasteriser";
    const auto micros = report.Get({Redraw(size, "wireframe", "3"),
                                    "PlainRasteriser/" + size + "/wireframe/generated/scale:3"},
                                   what);
    if (!micros) continue;
    const double ratio = (*micros)[1] / (*micros)[0];
    report.Line(ratio >= kPlainRasteriserSpeedUp,
                what + " (" + FormatTime((*micros)[1]) + "): " + FormatTime((*micros)[0]) + ", " +
                    FormatRatio(ratio) + "; target >= " + FormatRatio(kPlainRasteriserSpeedUp));
  }
}

// Demands that a panned redraw at scale 100 costs no more than the usual one at scale 3. The times
// themselves are compared, so 104 µs against 100 µs fails although its ratio prints as "1.0x".
void CheckPanned(Report& report) {
  for (const std::string size : kSizes) {
    for (const std::string mode : kModes) {
      const std::string what = "redraw " + size + " " + mode + " at scale 100 panned";
      const auto micros =
          report.Get({Redraw(size, mode, "100_panned"), Redraw(size, mode, "3")}, what);
      if (!micros) continue;
      const double panned = (*micros)[0];
      const double usual = (*micros)[1];
      report.Line(panned <= usual, what + ": " + FormatTime(panned) + ", " +
                                       FormatRatio(panned / usual) + " of scale 3 (" +
                                       FormatTime(usual) + "); target <= 1.0x");
    }
  }
}

// The check for one benchmark with a fixed limit in microseconds. A time equal to the limit
// passes.
void CheckAbsolute(Report& report, const std::string& name, const std::string& what,
                   double target_micros) {
  const auto micros = report.Get({name}, what);
  if (!micros) return;
  report.Line((*micros)[0] <= target_micros,
              what + ": " + FormatTime((*micros)[0]) + "; target <= " + FormatTime(target_micros));
}

// The CPU's fit of a whole new 1024 x 768 frame into a 2560 x 1920 window against the floor of
// writing that window's pixels once.
void CheckPresentFloor(Report& report) {
  const std::string what = "full-frame present 1024x768 into 2560x1920";
  const auto micros =
      report.Get({"FitToWindow/1024x768/2560x1920/real_time", "WindowMemset/2560x1920"}, what);
  if (!micros) return;
  // Here a smaller ratio is better: 1800 µs for the fit over 500 µs for the memset is 3.6, within
  // the limit of 4.
  const double ratio = (*micros)[0] / (*micros)[1];
  report.Line(ratio <= kPresentFloorRatio, what + ": " + FormatTime((*micros)[0]) + ", " +
                                               FormatRatio(ratio) + " its memset floor (" +
                                               FormatTime((*micros)[1]) +
                                               "); target <= " + FormatRatio(kPresentFloorRatio));
}

// Gives one verdict per screen in the file. A path that cannot be opened yields no figures, and
// the report then says that the idle CPU was not measured.
void CheckIdle(Report& report, const std::string& idle_path) {
  std::ifstream in(idle_path);
  const auto screens = ReadFigures(in);
  if (screens.empty()) report.Missing("idle CPU");
  for (const auto& [screen, percent] : screens) {
    std::ostringstream text;
    text.precision(2);
    text << std::fixed << "idle CPU, " << screen << ": " << percent << " % of one core; target < "
         << kIdlePercent << " %";
    // The comparison is strict and uses the unrounded figure: 0.996 prints as "1.00 %" and passes,
    // while exactly 1 fails.
    report.Line(percent < kIdlePercent, text.str());
  }
}

// The real window's figures against their targets; the drag step in the window is shown beside
// the one measured in the process, which carries the target.
void CheckWindow(Report& report, const std::string& window_path) {
  std::ifstream in(window_path);
  const auto figures = ReadFigures(in);
  if (figures.empty()) report.Missing("the real window's figures");
  for (const auto& [name, value] : figures) {
    std::ostringstream text;
    text.precision(1);
    text << std::fixed;
    // Handled before the others because its value is in megabytes, and the code below formats
    // values as microseconds.
    if (name == "ResidentMemory/MB") {
      text << "resident memory with the window open: " << value
           << " MB; target <= " << kResidentMegabytes << " MB";
      report.Line(value <= kResidentMegabytes, text.str());
      continue;
    }
    // Stays empty for a name without a target, such as the help's opening or the drag step in the
    // window. Those are printed with dots instead of a verdict. A new target needs its exact name
    // in this list.
    std::optional<double> target;
    if (name == "ExecToFirstFrame") target = kExecToFirstFrameMicros;
    if (name == "KeyToFrame/640x480/edit") target = kKeyToFrameEditMicros;
    if (name == "KeyToFrame/640x480/view") target = kKeyToFrameViewMicros;
    if (name == "FullFrame/3840x2160/view") target = kFullFrame4kMicros;
    if (name == "FullFrameCpu/3840x2160/view") target = kFullFrame4kCpuMicros;
    if (name == "DragFrame/3840x2160/polygons") target = kDragFrame4kMicros;
    if (!target) {
      std::cout << "  ....  " << name << " in the real window: " << FormatTime(value) << "\n";
      continue;
    }
    report.Line(value <= *target, name + " in the real window: " + FormatTime(value) +
                                      "; target <= " + FormatTime(*target));
  }
}

// A linear search that returns the first figure of that name if the file repeats it.
std::optional<double> Figure(const std::vector<std::pair<std::string, double>>& figures,
                             const std::string& name) {
  for (const auto& [figure, value] : figures) {
    if (figure == name) return value;
  }
  return std::nullopt;
}

// The page's figures (bench/page/): its idle CPU against the same target as the desktop's, its
// help, key and drag step against the desktop window's in the same run, side by side.
void CheckPage(Report& report, const std::string& page_path, const std::string& window_path) {
  std::ifstream page_in(page_path);
  const auto page = ReadFigures(page_in);
  std::ifstream window_in(window_path);
  const auto window = ReadFigures(window_in);
  if (page.empty()) report.Missing("the page's figures");
  for (const auto& [name, value] : page) {
    // The idle CPU has an absolute limit and needs no desktop partner, so it is settled before the
    // lookup. The 8 in substr is the length of "IdleCpu/".
    if (name.rfind("IdleCpu/", 0) == 0) {
      std::ostringstream text;
      text.precision(2);
      text << std::fixed << "idle CPU of the page, " << name.substr(8) << ": " << value
           << " % of one core; target <= " << kIdlePercent << " %";
      report.Line(value <= kIdlePercent, text.str());
      continue;
    }
    const double ratio = name == "HelpOpen/640x480" ? kPageHelpOverWindow : kPageFrameOverWindow;
    const std::optional<double> desktop = Figure(window, name);
    if (!desktop) {
      report.Missing(name + " in the desktop's window, beside the page's " + FormatTime(value));
      continue;
    }
    std::ostringstream text;
    text.precision(2);
    text << std::fixed << name << " in the page: " << FormatTime(value) << ", in the window "
         << FormatTime(*desktop) << " (" << value / *desktop << "x); target <= " << ratio << "x";
    // With 2000 µs in the window, a limit of 1.5 lets the page take up to 3000 µs.
    report.Line(value <= ratio * *desktop, text.str());
  }
}

std::string FormatMegabytes(double megabytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", megabytes);
  return text;
}

// The command line's whole processes (scripts/measure-commands): each figure, then the targets.
void CheckCommands(Report& report, const std::string& commands_path) {
  std::ifstream in(commands_path);
  const auto listed = ReadFigures(in);
  if (listed.empty()) report.Missing("the command line's figures");
  for (const auto& [name, value] : listed) {
    // The name's ending is what tells the unit: "/memory_MB" means megabytes and other names are
    // taken as microseconds.
    const bool megabytes = name.ends_with("/memory_MB");
    std::cout << "  ....  " << name << ": "
              << (megabytes ? FormatMegabytes(value) : FormatTime(value)) << "\n";
  }
  // The map serves the lookups by name below, while the list above keeps the order of the
  // measurement. If a name is repeated, the map keeps its first value.
  const std::map<std::string, double> figures(listed.begin(), listed.end());
  auto figure = [&](const std::string& name) -> std::optional<double> {
    const auto found = figures.find(name);
    if (found == figures.end()) return std::nullopt;
    return found->second;
  };
  // Both figures must be there for a verdict. Here and in the checks below, a missing figure
  // prints no target line, unlike in Report::Get.
  if (auto start = figure("start/wall"), floor = figure("start-floor/wall"); start && floor) {
    report.Line(*start <= kStartOverFloor * *floor,
                "vrchovar --version: " + FormatTime(*start) + ", " + FormatRatio(*start / *floor) +
                    " a C program linked to libpng and zlib (" + FormatTime(*floor) +
                    "); target <= " + FormatRatio(kStartOverFloor));
  }
  if (auto render = figure("render/wall")) {
    report.Line(*render <= kRenderMicros, "render 640x480: " + FormatTime(*render) +
                                              "; target <= " + FormatTime(kRenderMicros));
  }
  // The limit is the peer's own time from the same file, so it has no constant; a tie passes.
  if (auto ours = figure("thumbnail/wall"), peer = figure("thumbnail-peer/wall"); ours && peer) {
    report.Line(*ours <= *peer, "thumbnail 256: " + FormatTime(*ours) +
                                    ", gdk-pixbuf-thumbnailer " + FormatTime(*peer) +
                                    "; target <= the peer's");
  }
  if (auto import = figure("import/wall")) {
    report.Line(*import <= kImportMicros, "import 84x84: " + FormatTime(*import) +
                                              "; target <= " + FormatTime(kImportMicros));
  }
  for (const char* command : {"thumbnail", "import"}) {
    if (auto memory = figure(std::string(command) + "/memory_MB")) {
      report.Line(*memory <= kCommandMegabytes,
                  std::string(command) + " resident memory: " + FormatMegabytes(*memory) +
                      "; target <= " + FormatMegabytes(kCommandMegabytes));
    }
  }
  if (auto memory = figure("import-8192/memory_MB")) {
    report.Line(*memory <= kImportBombMegabytes,
                "import of an 8192 x 8192 PNG under ulimit -v 200000, resident memory: " +
                    FormatMegabytes(*memory) +
                    "; target <= " + FormatMegabytes(kImportBombMegabytes));
  }
  // The single process is judged when it was measured. Otherwise the run with one process per
  // thumbnail is shown as a FAIL whatever its time, because the target is for one process.
  if (auto batch = figure("thumbnails-500/wall")) {
    report.Line(*batch <= kThumbnailBatchMicros,
                "500 thumbnails in one process: " + FormatTime(*batch) +
                    "; target <= " + FormatTime(kThumbnailBatchMicros));
  } else if (auto processes = figure("thumbnails-500-processes/wall")) {
    report.Line(false, "500 thumbnails, one process each (no batch form in this build): " +
                           FormatTime(*processes) +
                           "; target <= " + FormatTime(kThumbnailBatchMicros) + " in one process");
  }
}

// Returns nothing both when the file cannot be opened and when its text is not well-formed JSON;
// main gives one message for the two cases.
std::optional<Json> ReadDocument(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return ParseJson(text.str());
}

}  // namespace

int main(int argc, char** argv) {
  // A missing results path is a usage error with status 2. Unreadable results still end with 0
  // below, in keeping with a report that does not stop `make bench`.
  if (argc < 2) {
    std::cerr << "usage: vrchovar_bench_report RESULTS_JSON [IDLE_CPU_FILE [WINDOW_FILE "
                 "[COMMANDS_FILE]]]\n";
    return 2;
  }
  std::optional<Json> document = ReadDocument(argv[1]);
  if (!document) {
    std::cerr << "vrchovar_bench_report: cannot read benchmark results from " << argv[1] << "\n";
    return 0;
  }
  const BenchmarkMedians medians = ReadMedians(*document);
  // Printed above the medians and again beside the targets, so that either part can be quoted
  // along with its machine.
  const std::string machine = MachineLine(*document);
  std::cout << machine << "\n";
  PrintMedians(medians);

  Report report(medians);
  std::cout << "\nTargets (" << machine << ")\n";
  CheckAgainstPeers(report);
  CheckAgainstPlainRasteriser(report);
  CheckPanned(report);
  // From here on the names are written out in full and must match the registered benchmarks,
  // including endings such as "/real_time" further down.
  CheckAbsolute(report, "ConvertFrameWithCursor/640x480", "palette conversion 640x480 with cursor",
                kConvert640Micros);
  CheckAbsolute(report, "ConvertFrameWithCursor/1024x768",
                "palette conversion 1024x768 with cursor", kConvert1024Micros);
  CheckAbsolute(report, "DragStep/640x480/polygons/generated/scale:3", "drag step 640x480 polygons",
                kDragStepMicros);
  CheckPresentFloor(report);
  CheckAbsolute(report, "FitToWindow/1024x768/3840x2160/real_time",
                "full-frame present 1024x768 into 3840x2160", kPresent4kMicros);
  // The optional files go by position, so an earlier one cannot be left out when a later one is
  // given. The checks run regardless and report absent figures as not measured.
  CheckIdle(report, argc > 2 ? argv[2] : "");
  CheckWindow(report, argc > 3 ? argv[3] : "");
  CheckCommands(report, argc > 4 ? argv[4] : "");
  // The window's file is read a second time here, as the partner of the page's figures.
  CheckPage(report, argc > 5 ? argv[5] : "", argc > 3 ? argv[3] : "");
  return 0;
}
