// Touch sequences and what the program gets from them: a table of fingers going down, moving and
// lifting at given times, against the pointer, button and key reports they must give.
#include "host/input/touch_gestures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The program's reports: "at X,Y" (hundredths of the area), "down", "up", "key". A program that
// reads at once has read every button change by the next report; a slow one only at a "read".
class Log final : public TouchOutput {
 public:
  // Both settings hold for a whole sequence: whether a key is awaited, and whether a button change
  // counts as read at once.
  Log(bool key_awaited, bool reads_at_once)
      : key_awaited_(key_awaited), reads_at_once_(reads_at_once) {}
  void PointerAt(double x, double y) override {
    // Rounding to the nearest whole number matters because a hundredth has no exact double: 0.29 *
    // 100 comes out just below 29, and cutting off the fraction would report 28.
    reports.push_back("at " + std::to_string(std::lround(x * 100)) + "," +
                      std::to_string(std::lround(y * 100)));
  }
  void LeftButton(bool down) override {
    reports.push_back(down ? "down" : "up");
    // A release sets the flag just as a press does. For a slow program it then stays set until
    // Read, so whatever follows a button change has to wait; pointer and key reports leave it
    // alone.
    unread_ = !reads_at_once_;
  }
  void AnyKey() override { reports.push_back("key"); }
  bool KeyAwaited() override { return key_awaited_; }
  bool ButtonChangeUnread() override { return unread_; }
  void Read() {
    // The read goes into the same list as the reports, so an expected list shows which of them
    // came before the program read and which only after.
    reports.push_back("read");
    unread_ = false;
  }

  std::vector<std::string> reports;

 private:
  bool key_awaited_;
  bool reads_at_once_;
  bool unread_ = false;
};

enum class Kind { kDown, kMove, kUp, kCancel, kRead };

// A touch report: finger id at page pixel (x, y) at time_ms; page pixel x is x hundredths of the
// area. A read is the program reading the buttons (then the waiting reports are delivered).
struct Report {
  Kind kind;
  // A cancel uses only the id, and a read uses neither id, place nor time, so the zeros in those
  // rows of the table are filler.
  int id;
  int x;
  int y;
  uint64_t time_ms;
};

struct Case {
  const char* name;
  bool key_awaited;
  bool reads_at_once;
  std::vector<Report> touches;
  std::vector<std::string> expected;
};

// One instance runs for each Case, with a new Log and a new TouchGestures, so no finger or waiting
// report passes from one case to the next.
class TouchSequence : public testing::TestWithParam<Case> {};

TEST_P(TouchSequence, GivesTheProgramWhatAMouseOrAKeyWould) {
  Log log(GetParam().key_awaited, GetParam().reads_at_once);
  TouchGestures gestures;
  for (const Report& r : GetParam().touches) {
    // The same point is given twice, in page pixels and as fractions of the area: a report at 30,
    // 40 becomes {30, 40, 0.3, 0.4}. Log sees only the fractions, multiplied back to hundredths.
    const TouchPlace place{static_cast<double>(r.x), static_cast<double>(r.y), r.x / 100.0,
                           r.y / 100.0};
    switch (r.kind) {
      case Kind::kDown:
        gestures.Down(log, r.id, place, r.time_ms);
        break;
      case Kind::kMove:
        gestures.Move(log, r.id, place, r.time_ms);
        break;
      case Kind::kUp:
        gestures.Up(log, r.id, place, r.time_ms);
        break;
      case Kind::kCancel:
        gestures.Cancel(log, r.id);
        break;
      case Kind::kRead:
        // The read must come before Deliver, because the waiting reports are held while the button
        // change is unread. In the slow tap case the first read lets "up" out, which sets the flag
        // again; the second read finds nothing waiting and logs only "read".
        log.Read();
        gestures.Deliver(log);
        break;
    }
  }
  // The whole list is compared in order, so a surplus, lost or swapped report fails the case, and
  // an empty list demands that nothing was reported.
  EXPECT_EQ(log.reports, GetParam().expected);
}

// One-letter names for the kinds keep each touch of the table below short enough to read a
// sequence as a row.
constexpr Kind D = Kind::kDown;
constexpr Kind M = Kind::kMove;
constexpr Kind U = Kind::kUp;
constexpr Kind C = Kind::kCancel;
constexpr Kind R = Kind::kRead;

// The distances in the rows matter. The first tap moves 3 and 4 pixels, 5 in a straight line, and
// is still a click at its starting point. The first drag begins with a move of only 4 pixels, yet
// "at 50,76" is expected, so moves made before the touch is decided must be kept and given once it
// becomes a drag. Taps here last up to 150 ms, while 500 ms held still gives nothing. The names of
// the cases become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchSequence,
    testing::Values(
        Case{"TapIsAClickWhereTheFingerWentDown",
             false,
             true,
             {{D, 1, 30, 40, 0}, {M, 1, 33, 44, 30}, {U, 1, 33, 44, 90}},
             {"at 30,40", "down", "up"}},
        Case{"TapIsAKeyWhileTheProgramAwaitsOne",
             true,
             true,
             {{D, 1, 30, 40, 0}, {U, 1, 30, 40, 90}},
             {"key"}},
        Case{"NothingReachesTheProgramBeforeTheFingerIsDecided",
             false,
             true,
             {{D, 1, 30, 40, 0}, {M, 1, 32, 40, 20}},
             {}},
        Case{"DragPressesWhereItBeganThenGivesEveryMove",
             false,
             true,
             {{D, 1, 50, 80, 0},
              {M, 1, 50, 76, 10},
              {M, 1, 50, 70, 20},
              {M, 1, 50, 60, 30},
              {U, 1, 50, 50, 40}},
             {"at 50,80", "down", "at 50,76", "at 50,70", "at 50,60", "at 50,50", "up"}},
        Case{"DragIsADragEvenWhileAKeyIsAwaited",
             true,
             true,
             {{D, 1, 50, 80, 0}, {M, 1, 50, 60, 10}, {U, 1, 50, 60, 20}},
             {"at 50,80", "down", "at 50,60", "at 50,60", "up"}},
        Case{"LongPressHeldStillIsNothing",
             false,
             true,
             {{D, 1, 30, 40, 0}, {U, 1, 30, 40, 500}},
             {}},
        Case{"LongPressThatMovesLaterIsNothing",
             false,
             true,
             {{D, 1, 30, 40, 0}, {M, 1, 30, 70, 600}, {U, 1, 30, 70, 700}},
             {}},
        Case{"SecondFingerBeforeTheFirstIsDecidedMakesItNothing",
             false,
             true,
             {{D, 1, 30, 40, 0},
              {D, 2, 60, 40, 20},
              {M, 1, 30, 80, 40},
              {M, 2, 60, 80, 40},
              {U, 1, 30, 80, 60},
              {U, 2, 60, 80, 60}},
             {}},
        Case{"FingerLeftAfterATwoFingerTouchIsNoTap",
             false,
             true,
             {{D, 1, 30, 40, 0}, {D, 2, 60, 40, 20}, {U, 2, 60, 40, 40}, {U, 1, 30, 40, 60}},
             {}},
        Case{"SecondFingerDuringADragIsIgnored",
             false,
             true,
             {{D, 1, 50, 80, 0},
              {M, 1, 50, 60, 10},
              {D, 2, 20, 20, 20},
              {M, 2, 20, 90, 30},
              {U, 2, 20, 90, 40},
              {M, 1, 50, 40, 50},
              {U, 1, 50, 40, 60}},
             {"at 50,80", "down", "at 50,60", "at 50,40", "at 50,40", "up"}},
        Case{"CancelledDragIsReleased",
             false,
             true,
             {{D, 1, 50, 80, 0}, {M, 1, 50, 60, 10}, {C, 1, 0, 0, 20}},
             {"at 50,80", "down", "at 50,60", "up"}},
        Case{"CancelledTouchIsNoTap", false, true, {{D, 1, 30, 40, 0}, {C, 1, 0, 0, 20}}, {}},
        Case{"NextTouchAfterAllFingersLiftedTapsAgain",
             false,
             true,
             {{D, 1, 30, 40, 0},
              {D, 2, 60, 40, 10},
              {U, 1, 30, 40, 20},
              {U, 2, 60, 40, 30},
              {D, 3, 70, 20, 100},
              {U, 3, 70, 20, 150}},
             {"at 70,20", "down", "up"}},
        Case{"MovesWaitUntilTheProgramHasReadThePress",
             false,
             false,
             {{D, 1, 50, 80, 0},
              {M, 1, 50, 60, 10},
              {M, 1, 50, 50, 20},
              {R, 0, 0, 0, 30},
              {M, 1, 50, 40, 40},
              {U, 1, 50, 30, 50},
              {R, 0, 0, 0, 60}},
             {"at 50,80", "down", "read", "at 50,60", "at 50,50", "at 50,40", "at 50,30", "up",
              "read"}},
        Case{"ReleaseOfATapWaitsUntilTheProgramHasReadThePress",
             false,
             false,
             {{D, 1, 30, 40, 0}, {U, 1, 30, 40, 50}, {R, 0, 0, 0, 60}, {R, 0, 0, 0, 70}},
             {"at 30,40", "down", "read", "up", "read"}}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
