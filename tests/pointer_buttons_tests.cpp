// The window host's button bookkeeping: which presses and releases reach the program, for
// sequences of window events (focus clicks, buttons let go while the window could not see them,
// a focus that came back without a report).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/input/pointer_buttons.h"

namespace {

constexpr MouseButton kLeft = MouseButton::Left;
constexpr MouseButton kRight = MouseButton::Right;

// Writes what the bookkeeping asked of the host as "at X,Y", "now", "left down", "follow on".
class Log final : public PointerButtonsOutput {
 public:
  void PointerAt(int x, int y) override {
    entries.push_back("at " + std::to_string(x) + "," + std::to_string(y));
  }
  // No place is logged because the call carries none: it is expected where a button change comes
  // from the desktop's state and no window event supplies coordinates.
  void PointerNow() override { entries.push_back("now"); }
  void ButtonChanged(MouseButton button, bool down) override {
    // Any button other than left and right is logged as "middle".
    entries.push_back(std::string(button == kLeft    ? "left"
                                  : button == kRight ? "right"
                                                     : "middle") +
                      (down ? " down" : " up"));
  }
  void FollowPointerOutside(bool follow) override {
    entries.push_back(follow ? "follow on" : "follow off");
  }

  std::vector<std::string> entries;
};

// One window event, at a time in milliseconds.
struct Step {
  // The enumerators live in Step's scope, so the free functions below can bear the same names and
  // a case reads as a list of events.
  enum Kind { Press, Release, Move, FocusGained, FocusLost, Hidden, Desktop, EndOfBatch } kind;
  // Stays 0 for FocusLost, Hidden and Desktop, whose calls into the bookkeeping take no time.
  uint32_t time_ms = 0;
  MouseButton button = kLeft;
  // Desktop: the buttons held on the desktop, as PointerButtons::Bit values.
  uint8_t desktop = 0;
};

Step Press(uint32_t time_ms, MouseButton button = kLeft) {
  return {Step::Press, time_ms, button};
}
Step Release(uint32_t time_ms, MouseButton button = kLeft) {
  return {Step::Release, time_ms, button};
}
Step Move(uint32_t time_ms) {
  return {Step::Move, time_ms};
}
Step FocusGained(uint32_t time_ms) {
  return {Step::FocusGained, time_ms};
}
Step FocusLost() {
  return {Step::FocusLost};
}
Step Hidden() {
  return {Step::Hidden};
}
// The buttons are the whole state held at that moment, not a change: kNoButton means that
// everything has been let go.
Step Desktop(uint8_t buttons) {
  return {Step::Desktop, 0, kLeft, buttons};
}
Step EndOfBatch(uint32_t time_ms) {
  return {Step::EndOfBatch, time_ms};
}

constexpr uint8_t kNoButton = 0;
const uint8_t kLeftHeld = PointerButtons::Bit(kLeft);
// The expected logs spell out 1000 + kAnswer - 1 as "end 1349" and 1000 + kAnswer as "end 1350",
// so they match only while this is 350; another value means working out their times again.
constexpr uint32_t kAnswer = PointerButtons::kFocusAnswerMillis;

// Presses are at (time, 1), releases at (time, 2), moves at (time, 3), so the log shows which
// report a place came from; each end of a batch is logged as "end TIME".
std::vector<std::string> Replay(const std::vector<Step>& steps) {
  // Both objects are new for each replay, so no focus state, held button or kept report passes
  // from one case to the next.
  Log log;
  PointerButtons buttons;
  for (const Step& step : steps) {
    // The event's time doubles as its x coordinate: "at 1100,2" is the release at 1100 ms, even
    // when it is delivered later.
    const int x = static_cast<int>(step.time_ms);
    switch (step.kind) {
      case Step::Press:
        buttons.Button(log, step.button, true, x, 1, step.time_ms);
        break;
      case Step::Release:
        buttons.Button(log, step.button, false, x, 2, step.time_ms);
        break;
      case Step::Move:
        buttons.Moved(log, x, 3, step.time_ms);
        break;
      case Step::FocusGained:
        // This call, like FocusLost and Hidden, gets no log, so it can only change state; whatever
        // the focus report settles shows at a later call.
        buttons.FocusGained(step.time_ms);
        break;
      case Step::FocusLost:
        buttons.FocusLost();
        break;
      case Step::Hidden:
        buttons.Hidden();
        break;
      case Step::Desktop:
        // The desktop's state is passed on only while the bookkeeping asks for it. A Desktop step
        // that yields entries therefore also shows that FollowsDesktop was true at that point.
        if (buttons.FollowsDesktop()) buttons.FollowDesktop(log, step.desktop);
        break;
      case Step::EndOfBatch:
        // Logged before the call, so that whatever this batch releases stands after its own "end"
        // entry and the log shows which batch delivered it.
        log.entries.push_back("end " + std::to_string(step.time_ms));
        buttons.EndOfBatch(log, step.time_ms);
        break;
    }
  }
  return log.entries;
}

using Entries = std::vector<std::string>;

// A press 49 ms after the focus report (951 to 1000) is dropped with its release, while one at 50
// ms counts. After FocusLost a press is kept: a focus report drops it, and without one it is
// delivered 350 ms later, at 1350. Later reports follow at half their distance from the press: the
// move 100 ms after it comes at 1350 + 50 = 1400, the release 200 ms after it at 1450, and the
// move at 1360 at 1350 + 180 = 1530.
TEST(PointerButtons, DeliverWhatTheWindowSystemReportsAndDropOnlyTheClickThatGaveTheFocus) {
  // Following starts before the first button goes down and stops before the last one goes up; with
  // two buttons held, the first release leaves it on.
  const Entries click = {"follow on",  "at 1000,1", "left down",
                         "follow off", "at 1100,2", "left up"};
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Entries expected;
  } cases[] = {
      {"a click on a window that never had a focus report", {Press(1000), Release(1100)}, click},
      {"two buttons held together",
       {Press(1000), Press(1010, kRight), Release(1020), Release(1030, kRight)},
       {"follow on", "at 1000,1", "left down", "at 1010,1", "right down", "at 1020,2", "left up",
        "follow off", "at 1030,2", "right up"}},
      {"a press just after the focus report, with its release",
       {FocusGained(951), Press(1000), Release(1100)},
       {}},
      {"a press 50 ms after the focus report",
       {FocusGained(950), Press(1000), Release(1100)},
       click},
      {"a press before the late focus report, with its release; the moves between come later",
       {FocusLost(), Press(1000), Move(1050), Release(1100), EndOfBatch(1100), FocusGained(1200),
        EndOfBatch(1200), EndOfBatch(1300), Press(2000), Release(2100)},
       {"end 1100", "end 1200", "end 1300", "at 1050,3", "follow on", "at 2000,1", "left down",
        "follow off", "at 2100,2", "left up"}},
      {"a press before the late focus report, released after it",
       {FocusLost(), Press(1000), EndOfBatch(1000), FocusGained(1200), EndOfBatch(1200),
        Release(1300)},
       {"end 1000", "end 1200"}},
      {"the focus came back without a report: the press waits for the answer, then what was kept "
       "comes in order at twice its pace",
       {FocusLost(), Press(1000), Move(1100), Release(1200), EndOfBatch(1000 + kAnswer - 1),
        EndOfBatch(1000 + kAnswer), EndOfBatch(1399), EndOfBatch(1400), EndOfBatch(1449),
        EndOfBatch(1450)},
       {"end 1349", "end 1350", "follow on", "at 1000,1", "left down", "end 1399", "end 1400",
        "at 1100,3", "end 1449", "end 1450", "follow off", "at 1200,2", "left up"}},
      {"reports during the replay wait their turn; once it caught up, reports and presses count at "
       "once",
       {FocusLost(), Press(1000), Move(1100), EndOfBatch(1350), Move(1360), EndOfBatch(1400),
        EndOfBatch(1530), Move(1600), Press(2000), Release(2100)},
       {"end 1350", "follow on", "at 1000,1", "left down", "end 1400", "at 1100,3", "end 1530",
        "at 1360,3", "at 1600,3", "at 2000,1", "left down", "follow off", "at 2100,2", "left up"}},
      {"another button's click while the focus click waits counts",
       {FocusLost(), Press(1000), Press(1010, kRight), Release(1020, kRight), FocusGained(1200),
        EndOfBatch(1200), EndOfBatch(1300), Release(1300)},
       {"end 1200", "end 1300", "follow on", "at 1010,1", "right down", "follow off", "at 1020,2",
        "right up"}},
  };
  for (const Case& c : cases) {
    // Names the case in a failure, since all cases share the one expectation below.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Replay(c.steps), c.expected);
  }
}

// A held button whose release the window misses is let go once the desktop shows it up, and
// exactly once: after a release seen in the window, the desktop's state adds nothing. Following
// the desktop outlasts that release, so a new press there can count, but only if the focus was not
// lost. Hidden alone does not take the focus away, which is why the same desktop press counts
// after Hidden and not after FocusLost.
TEST(PointerButtons, FollowTheDesktopForAButtonReleasedWhereTheWindowCouldNotSeeIt) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Entries expected;
  } cases[] = {
      {"focus lost with the button held, let go elsewhere",
       {Press(1000), FocusLost(), Desktop(kLeftHeld), Desktop(kNoButton)},
       {"follow on", "at 1000,1", "left down", "follow off", "now", "left up"}},
      {"minimised with the button held, let go elsewhere",
       {Press(1000), Hidden(), Desktop(kNoButton)},
       {"follow on", "at 1000,1", "left down", "follow off", "now", "left up"}},
      {"hidden with the button held, let go in the window",
       {Press(1000), Hidden(), Release(1100), Desktop(kNoButton)},
       {"follow on", "at 1000,1", "left down", "follow off", "at 1100,2", "left up"}},
      {"let go elsewhere, then pressed again where the window system thinks it still held: the "
       "desktop's press counts while focused",
       {Press(1000), Hidden(), Desktop(kNoButton), Desktop(kLeftHeld), Release(1300),
        Desktop(kNoButton)},
       {"follow on", "at 1000,1", "left down", "follow off", "now", "left up", "follow on", "now",
        "left down", "follow off", "at 1300,2", "left up"}},
      {"let go elsewhere, then pressed on the desktop while unfocused: not the program's",
       {Press(1000), FocusLost(), Desktop(kNoButton), Desktop(kLeftHeld)},
       {"follow on", "at 1000,1", "left down", "follow off", "now", "left up"}},
      {"no button held when the focus went: nothing to follow",
       {Press(1000), Release(1100), FocusLost(), Desktop(kNoButton)},
       {"follow on", "at 1000,1", "left down", "follow off", "at 1100,2", "left up"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Replay(c.steps), c.expected);
  }
}

TEST(PointerButtons, SayWhenTheNextKeptReportIsDue) {
  Log log;
  PointerButtons buttons;
  EXPECT_FALSE(buttons.MillisUntilDue(0));
  // Without this the press would be delivered at once, as on a window that never had a focus
  // report, and nothing would be kept to be due.
  buttons.FocusLost();
  buttons.Button(log, kLeft, true, 0, 0, 1000);
  buttons.Moved(log, 0, 0, 1200);
  // The press of 1000 is due at 1350, so 250 ms remain at 1100.
  EXPECT_EQ(buttons.MillisUntilDue(1100), kAnswer - 100);
  // A time already past gives 0 and does not wrap below it.
  EXPECT_EQ(buttons.MillisUntilDue(1000 + kAnswer + 5), 0u);
  // Delivers the press but not the move, which now becomes the next report due.
  buttons.EndOfBatch(log, 1000 + kAnswer);
  EXPECT_TRUE(buttons.AnyHeld());
  // The move of 200 ms after the press follows it 100 ms later.
  EXPECT_EQ(buttons.MillisUntilDue(1000 + kAnswer), 100u);
  buttons.EndOfBatch(log, 1000 + kAnswer + 100);
  // With the move delivered nothing is kept, although the left button is still held: a held button
  // alone makes nothing due.
  EXPECT_FALSE(buttons.MillisUntilDue(2000));
}

}  // namespace
