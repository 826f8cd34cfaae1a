// The pointer bookkeeping of a window host: focus clicks, kept-back reports, and buttons followed
// through the desktop's state.
#include "host/input/pointer_buttons.h"

#include <array>

namespace {

constexpr std::array<MouseButton, 3> kButtons = {MouseButton::Left, MouseButton::Right,
                                                 MouseButton::Middle};

}  // namespace

uint8_t PointerButtons::Bit(MouseButton button) {
  return static_cast<uint8_t>(1u << static_cast<int>(button));
}

void PointerButtons::FocusGained(uint32_t time_ms) {
  focused_ = true;
  focus_gained_ms_ = time_ms;
  if (!awaiting_focus_answer_) return;
  // The kept press gave the focus: it is dropped with its release; what came after it follows.
  awaiting_focus_answer_ = false;
  dropped_ |= Bit(kept_.front().button);
  StartReplay(kept_.front().time_ms, time_ms);
  kept_.pop_front();
}

void PointerButtons::FocusLost() {
  focused_ = false;
  watched_ |= held_;
}

void PointerButtons::Hidden() {
  watched_ |= held_;
}

void PointerButtons::Moved(PointerButtonsOutput& output, int x, int y, uint32_t time_ms) {
  if (!kept_.empty()) {
    kept_.push_back(Report{.is_button = false, .x = x, .y = y, .time_ms = time_ms});
    return;
  }
  output.PointerAt(x, y);
}

void PointerButtons::Button(PointerButtonsOutput& output, MouseButton button, bool down, int x,
                            int y, uint32_t time_ms) {
  const Report report{
      .is_button = true, .button = button, .down = down, .x = x, .y = y, .time_ms = time_ms};
  if (!kept_.empty()) {
    kept_.push_back(report);
    return;
  }
  if (down && focus_gained_ms_ && time_ms - *focus_gained_ms_ < kFocusClickMillis) {
    dropped_ |= Bit(button);
    return;
  }
  if (down && !focused_) {
    kept_.push_back(report);
    awaiting_focus_answer_ = true;
    return;
  }
  Apply(output, report);
}

// A button change as it reaches the program, apart from the focus click.
void PointerButtons::Apply(PointerButtonsOutput& output, const Report& report) {
  const uint8_t bit = Bit(report.button);
  if (!report.down && (dropped_ & bit) != 0) {
    dropped_ &= static_cast<uint8_t>(~bit);
    return;
  }
  if (!report.down) watched_ &= static_cast<uint8_t>(~bit);
  if (!report.down && (stale_ & bit) != 0) {
    // The window system's own release of a button it believed held: from now on it reports the
    // button again.
    stale_ &= static_cast<uint8_t>(~bit);
    if ((held_ & bit) == 0) return;
  }
  SetHeld(output, report.button, report.down);
  output.PointerAt(report.x, report.y);
  output.ButtonChanged(report.button, report.down);
}

// The desktop's state for the watched and stale buttons: a watched button found up was released
// elsewhere; a stale button's press, which the window system does not report, counts while the
// window has the focus.
void PointerButtons::FollowDesktop(PointerButtonsOutput& output, uint8_t desktop_buttons) {
  for (MouseButton button : kButtons) {
    const uint8_t bit = Bit(button);
    const bool down = (desktop_buttons & bit) != 0;
    const bool held = (held_ & bit) != 0;
    if ((watched_ & bit) != 0 && !down) {
      watched_ &= static_cast<uint8_t>(~bit);
      stale_ |= bit;
    }
    if ((stale_ & bit) == 0 || down == held || (down && !focused_)) continue;
    SetHeld(output, button, down);
    output.PointerNow();
    output.ButtonChanged(button, down);
  }
}

void PointerButtons::EndOfBatch(PointerButtonsOutput& output, uint32_t now_ms) {
  if (awaiting_focus_answer_ && now_ms - kept_.front().time_ms >= kFocusAnswerMillis) {
    // No focus report came with the press: the window has the focus and takes its clicks.
    awaiting_focus_answer_ = false;
    focused_ = true;
    StartReplay(kept_.front().time_ms, now_ms);
  }
  if (awaiting_focus_answer_) return;
  while (!kept_.empty() && static_cast<int32_t>(now_ms - DueMs(kept_.front())) >= 0) {
    const Report report = kept_.front();
    kept_.pop_front();
    if (report.is_button) {
      Apply(output, report);
    } else {
      output.PointerAt(report.x, report.y);
    }
  }
}

std::optional<uint32_t> PointerButtons::MillisUntilDue(uint32_t now_ms) const {
  if (kept_.empty()) return std::nullopt;
  const uint32_t due_ms =
      awaiting_focus_answer_ ? kept_.front().time_ms + kFocusAnswerMillis : DueMs(kept_.front());
  const int32_t remaining = static_cast<int32_t>(due_ms - now_ms);
  return remaining > 0 ? static_cast<uint32_t>(remaining) : 0;
}

void PointerButtons::StartReplay(uint32_t origin_ms, uint32_t start_ms) {
  replay_origin_ms_ = origin_ms;
  replay_start_ms_ = start_ms;
}

uint32_t PointerButtons::DueMs(const Report& report) const {
  const uint32_t replayed = replay_start_ms_ + (report.time_ms - replay_origin_ms_) / 2;
  return static_cast<int32_t>(replayed - report.time_ms) > 0 ? replayed : report.time_ms;
}

void PointerButtons::SetHeld(PointerButtonsOutput& output, MouseButton button, bool down) {
  const bool was_held = held_ != 0;
  const uint8_t bit = Bit(button);
  held_ = down ? static_cast<uint8_t>(held_ | bit) : static_cast<uint8_t>(held_ & ~bit);
  if (was_held != (held_ != 0)) output.FollowPointerOutside(held_ != 0);
}
