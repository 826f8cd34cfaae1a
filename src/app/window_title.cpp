// The window's title, the port's addition: what the relief was last loaded from or saved to, and
// whether it has changed since, told apart by the heights alone (as the recovery folder does).
#include "app/window_title.h"

#include <algorithm>

#include "platform/machine.h"
#include "safeguards/terminal_text.h"
#include "state/relief.h"

namespace {

constexpr char kProgramName[] = "Vrchovar";

std::string file_name;
Relief file_relief;  // the relief as the file holds it, or as the run started
std::string shown;   // the title last given to the window

bool Changed() {
  return !std::equal(TheRelief.points.begin(), TheRelief.points.end(), file_relief.points.begin(),
                     [](const ReliefPoint& a, const ReliefPoint& b) { return a.H == b.H; });
}

}  // namespace

std::string TitleText(const std::string& name, bool changed) {
  // A name's control characters and bytes that are no UTF-8 are written as escapes.
  std::string title = changed ? "*" : "";
  if (!name.empty()) title += TerminalSafe(name);
  if (!title.empty()) title += " - ";
  return title + kProgramName;
}

void StartTitle() {
  file_name.clear();
  file_relief = TheRelief;
  shown.clear();
}

void NoteReliefFile(const std::string& name) {
  file_name = name;
  file_relief = TheRelief;
}

void ShowTitle() {
  const std::string title = TitleText(file_name, Changed());
  if (title == shown) return;
  shown = title;
  machine::SetTitle(title);
}
