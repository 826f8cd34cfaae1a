// Shared pieces of the whole-program tests of the file chooser and the file commands.
#include "support/file_dialog_run.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/int16.h"

namespace file_dialog {

Point LinePoint(int line) {
  return {492, 301 + 11 * (line - 1) + 4};
}

ScriptedHost& StartInEditMode(ScriptedHost& host) {
  return host.Key(Key::Enter).Wait(100).MoveMouse(kParked.x, kParked.y);
}

ScriptedHost& OpenSaveDialog(ScriptedHost& host) {
  return host.Text("s").Wait(kSettleMs);
}

ScriptedHost& OpenLoadDialog(ScriptedHost& host) {
  return host.Text("l").Wait(kSettleMs);
}

// The mouse is parked before the wait, so that a frame captured afterwards has no cursor over the
// dialog.
ScriptedHost& Click(ScriptedHost& host, Point point) {
  return host.MoveMouse(point.x, point.y)
      .Press()
      .Release()
      .MoveMouse(kParked.x, kParked.y)
      .Wait(kSettleMs);
}

ScriptedHost& QuickClick(ScriptedHost& host, Point point) {
  return host.MoveMouse(point.x, point.y).Tap().MoveMouse(kParked.x, kParked.y).Wait(kSettleMs);
}

// The observer set by Attach holds a pointer to this log, so it must be removed before the log
// goes.
DrawingLog::~DrawingLog() {
  SetGraphObserver({});
}

// The log has to outlive the run, as the queued step refers to it. Attaching again empties it, so
// later counts cover only what follows that step.
ScriptedHost& DrawingLog::Attach(ScriptedHost& host) {
  return host.Check([this] {
    calls_.clear();
    SetGraphObserver([this](const GraphCall& call) {
      // Lines and filled polygons are dropped. Every other kind is kept, with its text copied into
      // a string that the log owns.
      if (call.kind == GraphCall::Kind::Line || call.kind == GraphCall::Kind::FillPoly) return;
      calls_.push_back({call.kind, call.x1, call.y1, call.x2, call.y2, call.colour,
                        call.fill_colour, std::string(call.text)});
    });
  });
}

namespace {

bool IsBar(const DrawnCall& call, int x1, int y1, int x2, int y2) {
  return call.kind == GraphCall::Kind::Bar && call.x1 == x1 && call.y1 == y1 && call.x2 == x2 &&
         call.y2 == y2;
}

// Only the full box from (485, 300) to (595, 410) matches. The smaller bars of the same growth
// fail on their corners, so a page counts once.
bool IsPageGrown(const DrawnCall& call) {
  return IsBar(call, 485, 300, 595, 410) && call.fill_colour == 7;
}

}  // namespace

int DrawingLog::PagesBuilt() const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), IsPageGrown));
}

// The whole log is searched, so a closing earlier in the same log also counts; attach again to
// test a later one.
bool DrawingLog::DialogClosed() const {
  return std::any_of(calls_.begin(), calls_.end(), [](const DrawnCall& call) {
    return IsBar(call, 600, 320, 640, 409) && call.fill_colour == 0;
  });
}

bool DrawingLog::EntryOpened() const {
  return std::any_of(calls_.begin(), calls_.end(), [](const DrawnCall& call) {
    return IsBar(call, 485, 300, 595, 320) && call.fill_colour == 7;
  });
}

std::vector<std::string> DrawingLog::LastPageNames() const {
  auto last_page = std::find_if(calls_.rbegin(), calls_.rend(), IsPageGrown);
  std::vector<std::string> names;
  // The base of a reverse iterator is the element after the one found, so the scan starts just
  // past the last full box. If no page was built it is the beginning, and the whole log is
  // scanned. Texts at x 490 are the list lines; those at other columns are skipped.
  for (auto call = last_page.base(); call != calls_.end(); ++call) {
    if (call->kind == GraphCall::Kind::OutText && call->x1 == 490) names.push_back(call->text);
  }
  return names;
}

bool DrawingLog::Drew(std::string_view text) const {
  return std::any_of(calls_.begin(), calls_.end(), [text](const DrawnCall& call) {
    return call.kind == GraphCall::Kind::OutText && call.text == text;
  });
}

// Counting starts after the latest drawing of the text: for text, clear, text, clear, bar, clear
// the result is 2. A result of 0 means drawn and not cleared since, which differs from -1.
int DrawingLog::ClearsSince(std::string_view text) const {
  auto drawn = std::find_if(calls_.rbegin(), calls_.rend(), [text](const DrawnCall& call) {
    return call.kind == GraphCall::Kind::OutText && call.text == text;
  });
  if (drawn == calls_.rend()) return -1;
  return static_cast<int>(std::count_if(drawn.base(), calls_.end(), [](const DrawnCall& call) {
    return call.kind == GraphCall::Kind::ClearDevice;
  }));
}

std::set<uint8_t> InkColours(const CapturedFrame& frame, int x, int y, int width, int height) {
  std::set<uint8_t> colours;
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) {
      if (frame.At(column, row) != 7) colours.insert(frame.At(column, row));
    }
  }
  return colours;
}

void WriteBytes(const std::string& name, std::span<const uint8_t> bytes) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
std::vector<uint8_t> ReadBytes(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> ImageBytes(const Relief& relief) {
  const ReliefImage image = EncodeRelief(relief);
  return {image.begin(), image.end()};
}

// The order of a directory iterator is unspecified, so the names are sorted to compare equal from
// run to run.
std::vector<std::string> DirectoryNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

Relief PatternRelief() {
  Relief relief;
  int n = 0;
  for (ReliefPoint& point : relief.points) {
    point.X = Wrap16(n * 5 - 3000);
    point.Y = Wrap16(n * -11 + 700);
    // The heights climb by 34 from -32768 at the first point: the second gets -32734, and n = 1927
    // would give 32750, the last value that fits without wrapping.
    point.H = Wrap16(n * 34 - 32768);
    ++n;
  }
  // These two are set after the loop, which would otherwise overwrite them.
  relief(20, 30).H = NoHeight;
  relief(2, 2).H = -32768;
  return relief;
}

// The heights follow the storage order of the points, so two reliefs can be compared as plain
// vectors.
std::vector<int16_t> Heights(const Relief& relief) {
  std::vector<int16_t> heights;
  for (const ReliefPoint& point : relief.points) heights.push_back(point.H);
  return heights;
}

}  // namespace file_dialog
