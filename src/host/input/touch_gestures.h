// What touches (fingers and pens) mean to the program, which knows only a mouse. One finger is the
// left button: a tap is a click at its place, or a key while the program awaits one (the start-up
// screen, the help), and a finger that moves drags as the mouse does. The press waits until the
// finger has either lifted (a tap) or moved (a drag), so that neither a second finger nor a long
// press ever becomes a stray click: a second finger before that makes the whole touch nothing
// until every finger has lifted, and one that comes during a drag is ignored; a finger held still
// for kLongPressMillis is no tap. The moves kept while it was undecided are delivered when a drag
// begins, so the program sees the same moves as from a mouse.
#pragma once

#include <cstdint>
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

 private:
  enum class Phase { kNone, kUndecided, kDragging, kIgnored };

  bool Moved(const TouchPlace& place) const;
  void StartDrag(TouchOutput& output);
  void Tap(TouchOutput& output);
  void Lifted(int id);

  Phase phase_ = Phase::kNone;
  std::set<int> fingers_;
  int finger_ = 0;  // the one that is the left button
  TouchPlace start_;
  uint64_t start_ms_ = 0;
  std::vector<TouchPlace> kept_moves_;
};
