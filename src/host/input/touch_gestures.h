// What touches (fingers and pens) mean to the program, which knows only a mouse. One finger is the
// left button: a tap is a click at its place, or a key while the program awaits one (the start-up
// screen, the help), and a finger that moves drags as the mouse does. The press waits until the
// finger has either lifted (a tap) or moved (a drag), so that neither a second finger nor a long
// press ever becomes a stray click: a second finger before that makes the whole touch nothing
// until every finger has lifted, and one that comes during a drag is ignored; a finger held still
// for kLongPressMillis is no tap.
//
// The program reads the buttons and the pointer's place together, so each button change goes to
// it only once it has read the one before, with the place it happened at: the moves after a press
// wait until the program has read the press (where the finger went down, which picks what it
// drags), and the release of a tap until it has read the press. Deliver runs the waiting reports
// as far as the program has read.
#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <vector>

// A touch's place: in the page's pixels, to tell a tap from a move, and as the program's pointer
// (fractions of the display area, as HostInput takes them).
struct TouchPlace {
  double page_x = 0;
  double page_y = 0;
  double fraction_x = 0;
  double fraction_y = 0;
};

class TouchOutput {
 public:
  virtual ~TouchOutput() = default;
  virtual void PointerAt(double fraction_x, double fraction_y) = 0;
  virtual void LeftButton(bool down) = 0;
  // A key that means "go on", for a tap while the program awaits a key.
  virtual void AnyKey() = 0;
  virtual bool KeyAwaited() = 0;
  // Whether a button change given to the program has not been read yet.
  virtual bool ButtonChangeUnread() = 0;
};

class TouchGestures {
 public:
  // A finger that stays this close to where it went down is still tapping (page pixels).
  static constexpr double kTapSlop = 8;
  static constexpr uint64_t kLongPressMillis = 500;

  void Down(TouchOutput& output, int id, const TouchPlace& place, uint64_t time_ms);
  void Move(TouchOutput& output, int id, const TouchPlace& place, uint64_t time_ms);
  void Up(TouchOutput& output, int id, const TouchPlace& place, uint64_t time_ms);
  // The browser took the touch over (a system gesture): no tap, and a drag ends where it was.
  void Cancel(TouchOutput& output, int id);
  // Gives the program the waiting reports it is ready for.
  void Deliver(TouchOutput& output);
  bool Waiting() const { return !waiting_.empty(); }

 private:
  enum class Phase { kNone, kUndecided, kDragging, kIgnored };
  // A place for the pointer, or a change of the left button.
  struct Report {
    bool is_button = false;
    bool down = false;
    double fraction_x = 0;
    double fraction_y = 0;
  };

  bool Moved(const TouchPlace& place) const;
  void StartDrag(TouchOutput& output);
  void Tap(TouchOutput& output);
  void Lifted(int id);
  void Send(TouchOutput& output, Report report);
  void SendPlace(TouchOutput& output, const TouchPlace& place);
  void SendButton(TouchOutput& output, bool down);

  Phase phase_ = Phase::kNone;
  std::set<int> fingers_;
  int finger_ = 0;  // the one that is the left button
  TouchPlace start_;
  uint64_t start_ms_ = 0;
  std::vector<TouchPlace> kept_moves_;
  std::deque<Report> waiting_;
};
