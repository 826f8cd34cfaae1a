// Shared pieces of the whole-program tests of the file chooser and the file commands: where the
// dialog's buttons and lines are, script steps that open it and click in it, a log of what was
// drawn, and relief files as bytes in the current directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "platform/graph.h"
#include "state/relief.h"
#include "support/test_reliefs.h"

namespace file_dialog {

// One GrowBox (55 steps of 5 ms) and the drawing after it, with room to spare.
inline constexpr uint64_t kSettleMs = 400;

struct Point {
  int x = 0;
  int y = 0;
};

inline constexpr Point kParked{8, 8};  // away from the dialog, where the cursor hides nothing
inline constexpr Point kPageUp{620, 330};
inline constexpr Point kPageDown{620, 370};
inline constexpr Point kBack{620, 350};
inline constexpr Point kNew{620, 397};

// Inside line 1 to 10 of the list.
Point LinePoint(int line);

// Leaves the start-up screen and parks the mouse; the program is then in its main loop.
ScriptedHost& StartInEditMode(ScriptedHost& host);
ScriptedHost& OpenSaveDialog(ScriptedHost& host);
ScriptedHost& OpenLoadDialog(ScriptedHost& host);
// Press and release at the point, park the mouse, and wait for the dialog to settle.
ScriptedHost& Click(ScriptedHost& host, Point point);
// The same with the press and its release in one batch of input.
ScriptedHost& QuickClick(ScriptedHost& host, Point point);

// The bars, texts and screen clears drawn while attached.
struct DrawnCall {
  GraphCall::Kind kind = GraphCall::Kind::Bar;
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint16_t colour = 0;
  uint16_t fill_colour = 0;
  std::string text;
};

class DrawingLog {
 public:
  DrawingLog() = default;
  DrawingLog(const DrawingLog&) = delete;
  DrawingLog& operator=(const DrawingLog&) = delete;
  ~DrawingLog();

  // A step that starts the log; the graphics library is reset when a run starts.
  ScriptedHost& Attach(ScriptedHost& host);

  // Pages built: each grey GrowBox that grew to the whole list box.
  int PagesBuilt() const;
  // The dialog's closing bar over the button column was drawn.
  bool DialogClosed() const;
  // The entry box of a new name was drawn.
  bool EntryOpened() const;
  // The texts of the list lines of the last page built, top to bottom.
  std::vector<std::string> LastPageNames() const;
  bool Drew(std::string_view text) const;
  size_t CallCount() const { return calls_.size(); }
  // Screen clears (each redraw of the relief starts with one) since the given text was drawn, or
  // -1 when it was never drawn.
  int ClearsSince(std::string_view text) const;

 private:
  std::vector<DrawnCall> calls_;
};

// The colours other than the button grey (7) in the 8 x 8 cell at (x, y) of the frame.
std::set<uint8_t> InkColours(const CapturedFrame& frame, int x, int y, int width = 8,
                             int height = 8);

// Relief files and the current directory.
void WriteBytes(const std::string& name, std::span<const uint8_t> bytes);
std::vector<uint8_t> ReadBytes(const std::string& name);
std::vector<uint8_t> ImageBytes(const Relief& relief);
// Every entry of the current directory, dot-files included, sorted.
std::vector<std::string> DirectoryNames();

// Distinct heights in every point, ring included, from -32768 to 32767 and NoHeight inside.
Relief PatternRelief();
std::vector<int16_t> Heights(const Relief& relief);

// The start most whole-program tests of the file dialog share: a scripted host past the start-up
// screen in Edit mode, with the drawing log attached; a test's own steps follow. Fixture is the
// test fixture it extends (::testing::TestWithParam<Case> for a table of cases).
template <typename Fixture = ::testing::Test>
class EditModeRunOf : public Fixture {
 protected:
  explicit EditModeRunOf(ScriptedHost::Options options = {}) : host(options) {
    StartInEditMode(host);
    log.Attach(host);
  }

  ScriptedHost host;
  DrawingLog log;
};

using EditModeRun = EditModeRunOf<>;

}  // namespace file_dialog
