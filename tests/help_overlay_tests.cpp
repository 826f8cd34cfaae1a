// Tests of the help overlay: the growing box, the title and the key list at their places on both
// screens, the pace of the animation, the one key it takes, and the key h in whole-program runs.
#include "render/help_overlay.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_keys.h"
#include "host/scripted/scripted_host.h"
#include "platform/crt.h"
#include "platform/fonts.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/mousedrv.h"
#include "platform/pc.h"
#include "state/globals.h"
#include "support/graphics_screens.h"
#include "support/named_case.h"
#include "support/program_run.h"

namespace {

using namespace std::string_view_literals;

// The key lines as the user reads them; 24 to 27 are the arrow glyphs.
// clang-format off
constexpr std::array<std::string_view, 12> kKeyLines = {
    "                                  \x18"sv,
    "Posouvani reliefu                \x1b \x1a"sv,
    "                                  \x19"sv,
    "Otaceni reliefu              \" , \",\" . \""sv,
    "Tato napoveda                   \" h \""sv,
    "Vygenerovani nahodneho terenu   \" r \""sv,
    "Polygon / WireFrame zobrazeni   \" g \""sv,
    "Koeficient zvetseni (View mod)  + / -(NumPad)"sv,
    "View / Edit mod                 Enter"sv,
    "Ulozeni reliefu (Edit mod)      \" s \""sv,
    "Nacteni reliefu (Edit mod)      \" l \""sv,
    "Konec                            Esc"sv,
};
// clang-format on
// The key lines' y without the View-mode shift: every 12 pixels, with one place left empty.
constexpr std::array<int, 12> kKeyLineY = {90,  102, 114, 126, 138, 150,
                                           162, 174, 186, 210, 222, 234};

// One recorded call. It owns its text as a string, so a record can be kept after the call it came
// from has returned.
struct Drawn {
  GraphCall::Kind kind;
  int x1, y1, x2, y2;
  uint16_t colour, fill_colour;
  std::string text;
  uint64_t time_us;
};

// Records what reaches the screen, with the time of each call.
class DrawingLog {
 public:
  // The callback holds a pointer to this object, which is why the log can be neither copied nor
  // assigned. It records from construction on, so a test creates the log just before the drawing
  // it wants to count.
  DrawingLog() {
    SetGraphObserver([this](const GraphCall& call) {
      calls_.push_back({call.kind, call.x1, call.y1, call.x2, call.y2, call.colour,
                        call.fill_colour, std::string(call.text), machine::NowMicros()});
    });
  }
  // An empty observer replaces the callback here. Otherwise the next graphics call would write
  // into a destroyed log.
  ~DrawingLog() { SetGraphObserver({}); }
  DrawingLog(const DrawingLog&) = delete;
  DrawingLog& operator=(const DrawingLog&) = delete;

  // Gives copies in call order, which stay usable after the log itself is gone.
  std::vector<Drawn> Of(GraphCall::Kind kind) const {
    std::vector<Drawn> found;
    for (const Drawn& call : calls_) {
      if (call.kind == kind) found.push_back(call);
    }
    return found;
  }

 private:
  std::vector<Drawn> calls_;
};

// ShowHelp on its own, on a graphics screen of the scripted host.
class HelpOverlay : public ::testing::Test {
 protected:
  // The host member is constructed before this body runs, although it is declared below, and it is
  // destroyed after the destructor has powered the machine off.
  HelpOverlay() { pc::PowerOn(host); }
  ~HelpOverlay() override { pc::PowerOff(); }

  ScriptedHost host;
};

// What ShowHelp must draw for one pair of screen and mode. The two flags are separate because the
// box and every x follow the open screen, while the y of the texts follows the argument: in View
// mode the first key line goes from 90 to 90 + 70 = 160. Bars are listed as x1, y1, x2, y2.
struct Layout : NamedCase {
  bool view_screen;
  bool viewMode;
  std::array<int, 4> first_bar, last_bar;
  int title_x, title_y;
  int line_x, line_shift;
};

// clang-format off
constexpr Layout kLayouts[] = {
    {"EditScreenInEditMode", false, false, {318, 149, 320, 149}, {119, 49, 519, 249}, 274, 40, 159, 0},
    {"EditScreenInViewMode", false, true, {318, 149, 320, 149}, {119, 49, 519, 249}, 274, 110, 159, 70},
    {"ViewScreenInViewMode", true, true, {510, 221, 512, 221}, {311, 121, 711, 321}, 466, 110, 351, 70},
};
// clang-format on

class HelpOverlayLayout : public HelpOverlay, public ::testing::WithParamInterface<Layout> {};

TEST_P(HelpOverlayLayout, GrowsTheBoxFromItsMiddleAndWritesTheTextAtItsPlaces) {
  const Layout& layout = GetParam();
  layout.view_screen ? OpenViewModeScreen() : OpenEditModeScreen();
  // ShowHelp returns only after taking a character, so the key is queued before the call.
  host.Text(" ");
  // Created after the screen is open, so that the counts below cover the drawing of ShowHelp
  // alone.
  DrawingLog log;
  ShowHelp(layout.viewMode);

  const std::vector<Drawn> bars = log.Of(GraphCall::Kind::Bar);
  ASSERT_EQ(bars.size(), 200u);
  EXPECT_EQ((std::array{bars.front().x1, bars.front().y1, bars.front().x2, bars.front().y2}),
            layout.first_bar);
  EXPECT_EQ((std::array{bars.back().x1, bars.back().y1, bars.back().x2, bars.back().y2}),
            layout.last_bar);
  for (size_t i = 1; i < bars.size(); ++i) {
    EXPECT_EQ(bars[i].fill_colour, 7);
    // Equal edges are allowed because the box is twice as wide as it is high. On the edit screen
    // x1 goes from 318 to 119 in 199 steps, one pixel each, while y1 goes only from 149 to 49 and
    // so has to stay put in about every second step.
    EXPECT_TRUE(bars[i].x1 <= bars[i - 1].x1 && bars[i].y1 <= bars[i - 1].y1 &&
                bars[i].x2 >= bars[i - 1].x2 && bars[i].y2 >= bars[i - 1].y2)
        << "bar " << i + 1 << " does not cover the one before";
  }

  const std::vector<Drawn> texts = log.Of(GraphCall::Kind::OutText);
  // The title and twelve key lines. The count is asserted because the loop below indexes up to
  // texts[12].
  ASSERT_EQ(texts.size(), 13u);
  EXPECT_EQ(texts[0].text, "Napoveda");
  EXPECT_EQ(texts[0].x1, layout.title_x);
  EXPECT_EQ(texts[0].y1, layout.title_y);
  for (size_t line = 0; line < kKeyLines.size(); ++line) {
    const Drawn& text = texts[line + 1];
    EXPECT_EQ(text.text, kKeyLines[line]) << "line " << line + 1;
    EXPECT_EQ(text.x1, layout.line_x) << "line " << line + 1;
    EXPECT_EQ(text.y1, kKeyLineY[line] + layout.line_shift) << "line " << line + 1;
  }
  for (const Drawn& text : texts) EXPECT_EQ(text.colour, 0) << text.text;
}

INSTANTIATE_TEST_SUITE_P(, HelpOverlayLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(HelpOverlay, DrawsEveryGlyphOfTheKeyListWhereTheDefaultFontPutsIt) {
  OpenEditModeScreen();
  // The second of waiting before the key outlasts the 200 bars at a millisecond each, so the last
  // frame shows the finished overlay.
  host.Wait(1000).Text(" ");
  ShowHelp(false);
  const CapturedFrame& frame = host.LastFrame();
  ASSERT_EQ(frame.width, 640);
  for (size_t line = 0; line < kKeyLines.size(); ++line) {
    for (size_t i = 0; i < kKeyLines[line].size(); ++i) {
      const auto character = static_cast<uint8_t>(kKeyLines[line][i]);
      for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
          // A glyph row is one byte with its leftmost pixel in the highest bit, so column 0 is
          // read by a shift of 7.
          const bool ink = (fonts::kDefault8x8[character][row] >> (7 - column)) & 1;
          // Characters are 8 pixels wide with no gap: the second one, i = 1, covers x 167 to 174.
          const int x = 159 + 8 * static_cast<int>(i) + column;
          const int y = kKeyLineY[line] + row;
          // Paper is checked as well as ink, so a stray pixel inside a character cell, even that
          // of a space, fails the test.
          ASSERT_EQ(frame.At(x, y), ink ? 0 : 7)
              << "line " << line + 1 << ", character " << i + 1 << " at (" << x << ", " << y << ")";
        }
      }
    }
  }
}

TEST_F(HelpOverlay, WritesTheTitleInBlackAboveTheKeyList) {
  OpenEditModeScreen();
  host.Wait(1000).Text(" ");
  ShowHelp(false);
  const CapturedFrame& frame = host.LastFrame();
  // The top of the title stands above the box, black on the black screen; only its part on the box
  // shows.
  int inked = 0;
  // The rows from the top edge of the box down to the first key line at y = 90, where the title is
  // the only black expected.
  for (int y = 49; y < 90; ++y) {
    for (int x = 119; x <= 519; ++x) {
      if (frame.At(x, y) == 0) {
        ++inked;
        EXPECT_TRUE(x >= 274 && x < 274 + 110) << "ink at (" << x << ", " << y << ")";
      }
    }
  }
  // The position check runs only for black pixels, so without this minimum a missing title would
  // pass.
  EXPECT_GT(inked, 50);
}

TEST_F(HelpOverlay, RestoresTheDefaultTextStyleAndLeavesBlackInkAndGreyFill) {
  OpenEditModeScreen();
  host.Text(" ");
  ShowHelp(false);
  const GraphState& state = CurrentGraphState();
  EXPECT_EQ(state.text_font, DefaultFont);
  EXPECT_EQ(state.text_direction, HorizDir);
  EXPECT_EQ(state.text_size, 1);
  EXPECT_EQ(state.colour, 0);
  EXPECT_EQ(state.fill_pattern, SolidFill);
  EXPECT_EQ(state.fill_colour, 7);
}

TEST_F(HelpOverlay, WaitsAMillisecondAfterEveryBar) {
  OpenEditModeScreen();
  host.Text(" ");
  DrawingLog log;
  const uint64_t start = machine::NowMicros();
  ShowHelp(false);
  // 200 bars at 1000 microseconds each. The total also covers the wait after the last bar, which
  // the gaps between bars below cannot show.
  EXPECT_GE(machine::NowMicros() - start, 200'000u);
  const std::vector<Drawn> bars = log.Of(GraphCall::Kind::Bar);
  ASSERT_EQ(bars.size(), 200u);
  // Each gap is checked on its own, since one long pause would satisfy the total too.
  for (size_t i = 1; i < bars.size(); ++i) {
    EXPECT_GE(bars[i].time_us - bars[i - 1].time_us, 1000u) << "bar " << i + 1;
  }
}

TEST_F(HelpOverlay, TakesOneCharacterAndLeavesAnArrowsScanCode) {
  OpenEditModeScreen();
  // An arrow key arrives as two characters, a zero and then its scan code. ShowHelp takes the
  // zero, and the 72 of Up stays for the next reader.
  host.Key(Key::Up);
  ShowHelp(false);
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 72);
  EXPECT_FALSE(KeyPressed());
}

// ---- The key h in whole-program runs ----

class HelpKey : public ::testing::Test {
 protected:
  HelpKey() { host.Text(" "); }

  // Declared before the host, so the directory exists before the host is made and outlasts it.
  ScratchDirectory scratch;
  ScriptedHost host;
};

TEST_F(HelpKey, ClosingWithAnArrowKeyPansInTheNextPassAndTheRedrawRemovesTheBox) {
  // 255 is neither of the expected colours, so a check that never ran fails the test.
  uint8_t box_corner = 255;
  uint8_t afterwards = 255;
  // (119, 49) is the top left corner of the full box, which only the last bar reaches. The 500 ms
  // leave room for the animation of at least 200 ms.
  host.Text("h").Wait(500).Check([&] { box_corner = host.LastFrame().At(119, 49); });
  // The help takes only the first character of the arrow, and the main loop reads the rest as a
  // pan, which leaves OriginY at 250 - 15 = 235.
  host.Key(Key::Up).Wait(200).Check([&] { afterwards = host.LastFrame().At(119, 49); });
  host.Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
  EXPECT_EQ(box_corner, 7);
  EXPECT_EQ(afterwards, 0);
  EXPECT_EQ(OriginY, 250 - 15);
  EXPECT_EQ(OriginX, 599);
}

// The screen width places the mouse in the middle of the box. The first key line is at 90, or at
// 90 + 70 = 160 in View mode.
struct HelpMode : NamedCase {
  bool viewMode;
  int width;
  int first_line_y;
};

class HelpKeyInMode : public HelpKey, public ::testing::WithParamInterface<HelpMode> {};

TEST_P(HelpKeyInMode, ShowsTheHelpWithTheCursorStillShown) {
  const HelpMode& mode = GetParam();
  if (mode.viewMode) host.Key(Key::Enter);
  // Both positions lie on the box: (320, 200) within 119 to 519 by 49 to 249, and (512, 200)
  // within 311 to 711 by 121 to 321.
  host.MoveMouse(mode.width / 2, 200);
  std::vector<Drawn> texts;
  bool cursor_shown = false;
  bool cursor_on_the_box = false;
  // A pointer, because the log has to begin and end in the middle of the run: it is made just
  // before the h, so that earlier texts are not counted.
  std::unique_ptr<DrawingLog> log;
  host.Check([&] { log = std::make_unique<DrawingLog>(); });
  host.Text("h").Wait(500).Check([&] {
    texts = log->Of(GraphCall::Kind::OutText);
    cursor_shown = mousedrv::CursorVisible();
    const CapturedFrame& frame = host.LastFrame();
    const machine::Screen& screen = *machine::GraphicsScreen();
    for (int y = 200; y < 216; ++y) {
      for (int x = mode.width / 2; x < mode.width / 2 + 16; ++x) {
        // The screen holds what the program drew, the frame what was shown. A pixel that is grey
        // in the first and another colour in the second comes from the cursor laid over the box.
        const uint8_t drawn = screen.At(x, y);
        if (drawn == 7 && frame.At(x, y) != 7) cursor_on_the_box = true;
      }
    }
    // The texts are already copied, and the rest of the run need not be recorded.
    log.reset();
  });
  // The space closes the help, and Esc then ends the program.
  host.Text(" ").Key(Key::Escape);
  EXPECT_EQ(RunProgram(host), 0);
  ASSERT_EQ(texts.size(), 13u);
  EXPECT_EQ(texts[1].y1, mode.first_line_y);
  EXPECT_TRUE(cursor_shown);
  EXPECT_TRUE(cursor_on_the_box);
}

constexpr HelpMode kHelpModes[] = {
    {"EditMode", false, 640, 90},
    {"ViewMode", true, 1024, 160},
};

INSTANTIATE_TEST_SUITE_P(, HelpKeyInMode, ::testing::ValuesIn(kHelpModes),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
