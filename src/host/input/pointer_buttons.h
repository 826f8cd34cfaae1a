// What of the window system's pointer reports reaches the program. The click that only brings
// the window to the front is dropped with its release; a button released where the window cannot
// see it (the window was minimised, hidden or lost the focus while it was held) is followed
// through the desktop's button state, so the program never keeps a button held that is up.
//
// A press is a focus click only when a focus-gained report comes with it: within
// kFocusClickMillis after the report, or, while the window counts as unfocused, a report that
// follows within kFocusAnswerMillis (a window system may report the focus that late). Until the
// answer, the press and every pointer report after it are kept back. When no report comes, the
// window had the focus all along (it came back without a report): the kept reports are delivered
// in their order and at twice their pace until they have caught up, so that the program reads
// each button change at its own place, as it would have live.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "host/host.h"

// What the bookkeeping asks of the host. Positions are in the window's coordinates.
class PointerButtonsOutput {
 public:
  virtual ~PointerButtonsOutput() = default;
  virtual void PointerAt(int x, int y) = 0;
  // The pointer where it is now.
  virtual void PointerNow() = 0;
  virtual void ButtonChanged(MouseButton button, bool down) = 0;
  // On while any button is held: the pointer is followed outside the window too.
  virtual void FollowPointerOutside(bool follow) = 0;
};

class PointerButtons {
 public:
  static constexpr uint32_t kFocusClickMillis = 50;
  static constexpr uint32_t kFocusAnswerMillis = 350;

  // The bit of a button in a set of buttons, as FollowDesktop takes them.
  static uint8_t Bit(MouseButton button);

  void FocusGained(uint32_t time_ms);
  void FocusLost();
  // The window was minimised or hidden.
  void Hidden();
  void Moved(PointerButtonsOutput& output, int x, int y, uint32_t time_ms);
  // A press or release in the window at (x, y).
  void Button(PointerButtonsOutput& output, MouseButton button, bool down, int x, int y,
              uint32_t time_ms);
  // Whether FollowDesktop has work: a button is held whose release may go elsewhere, or was
  // released elsewhere.
  bool FollowsDesktop() const { return (watched_ | stale_) != 0 && kept_.empty(); }
  // The desktop's buttons now (a set of Bit values).
  void FollowDesktop(PointerButtonsOutput& output, uint8_t desktop_buttons);
  // The end of a batch of window events: delivers the kept reports that are due.
  void EndOfBatch(PointerButtonsOutput& output, uint32_t now_ms);
  // Milliseconds until EndOfBatch has something to deliver, when it has.
  std::optional<uint32_t> MillisUntilDue(uint32_t now_ms) const;
  bool AnyHeld() const { return held_ != 0; }

 private:
  // A move, or a button change at a place.
  struct Report {
    bool is_button = false;
    MouseButton button = MouseButton::Left;
    bool down = false;
    int x = 0;
    int y = 0;
    uint32_t time_ms = 0;
  };

  void Apply(PointerButtonsOutput& output, const Report& report);
  void StartReplay(uint32_t origin_ms, uint32_t start_ms);
  uint32_t DueMs(const Report& report) const;
  void SetHeld(PointerButtonsOutput& output, MouseButton button, bool down);

  // Until the first focus change, the window counts as focused, so that a host without a window
  // manager (which may never report focus) still gets its clicks.
  bool focused_ = true;
  std::optional<uint32_t> focus_gained_ms_;
  // Reports kept back, oldest first; while awaiting_focus_answer_, the first is the press that
  // waits for the focus report.
  std::deque<Report> kept_;
  bool awaiting_focus_answer_ = false;
  // The replay of the kept reports: a report of time t is due at replay_start_ms_ plus half of
  // t - replay_origin_ms_, or at t once the replay has caught up.
  uint32_t replay_origin_ms_ = 0;
  uint32_t replay_start_ms_ = 0;
  uint8_t held_ = 0;
  // Focus clicks whose release is dropped too.
  uint8_t dropped_ = 0;
  // Held buttons whose release may go elsewhere: the window was minimised, hidden or lost the
  // focus while they were held. The desktop's button state is followed for them.
  uint8_t watched_ = 0;
  // Buttons released elsewhere that the window system still believes held: it drops their next
  // press, so the desktop's state stands in until its own release arrives.
  uint8_t stale_ = 0;
};
