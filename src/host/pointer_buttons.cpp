// The button bookkeeping of a window host: focus clicks, kept-back presses, and buttons followed
// through the desktop's state.
#include "host/pointer_buttons.h"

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
  if (!kept_press_) return;
  // The kept press gave the focus: it and its release are dropped.
  if (!kept_press_->released) dropped_ |= Bit(kept_press_->button);
  kept_press_.reset();
}

void PointerButtons::FocusLost() {
  focused_ = false;
  watched_ |= held_;
}

void PointerButtons::Hidden() {
  watched_ |= held_;
}

void PointerButtons::Button(PointerButtonsOutput& output, MouseButton button, bool down, int x,
                            int y, uint32_t time_ms) {
  FinishDeliveredPress(output);
  const uint8_t bit = Bit(button);
  if (kept_press_ && !down && kept_press_->button == button) {
    kept_press_->released = true;
    kept_press_->release_place = Place{x, y};
    return;
  }
  if (down) {
    const bool just_focused = focus_gained_ms_ && time_ms - *focus_gained_ms_ < kFocusClickMillis;
    if (just_focused || (!focused_ && kept_press_)) {
      dropped_ |= bit;
      return;
    }
    if (!focused_) {
      kept_press_ = KeptPress{.button = button, .place = {x, y}, .time_ms = time_ms};
      return;
    }
  }
  if (!down && (dropped_ & bit) != 0) {
    dropped_ &= static_cast<uint8_t>(~bit);
    return;
  }
  if (!down) watched_ &= static_cast<uint8_t>(~bit);
  if (!down && (stale_ & bit) != 0) {
    // The window system's own release of a button it believed held: from now on it reports the
    // button again.
    stale_ &= static_cast<uint8_t>(~bit);
    if ((held_ & bit) == 0) return;
  }
  Deliver(output, button, down, Place{x, y});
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
    Deliver(output, button, down, std::nullopt);
  }
}

void PointerButtons::EndOfBatch(PointerButtonsOutput& output, uint32_t now_ms) {
  FinishDeliveredPress(output);
  if (kept_press_ && now_ms - kept_press_->time_ms >= kFocusAnswerMillis) {
    DeliverKeptPress(output);
  }
}

std::optional<uint32_t> PointerButtons::MillisUntilDue(uint32_t now_ms) const {
  if (delivered_press_) return 0;
  if (!kept_press_) return std::nullopt;
  const uint32_t waited = now_ms - kept_press_->time_ms;
  return waited >= kFocusAnswerMillis ? 0 : kFocusAnswerMillis - waited;
}

// No focus report came with the kept press: the window had the focus without a report, and
// takes its clicks from now on.
void PointerButtons::DeliverKeptPress(PointerButtonsOutput& output) {
  focused_ = true;
  Deliver(output, kept_press_->button, true, kept_press_->place);
  delivered_press_ = kept_press_;
  kept_press_.reset();
}

// What follows a kept press delivered late: its release, if it came meanwhile, and the pointer's
// place now.
void PointerButtons::FinishDeliveredPress(PointerButtonsOutput& output) {
  if (!delivered_press_) return;
  if (delivered_press_->released) {
    Deliver(output, delivered_press_->button, false, delivered_press_->release_place);
  }
  output.PointerNow();
  delivered_press_.reset();
}

// The button's change with the pointer's place: where the event was, or where the pointer is now.
void PointerButtons::Deliver(PointerButtonsOutput& output, MouseButton button, bool down,
                             std::optional<Place> place) {
  SetHeld(output, button, down);
  if (place) {
    output.PointerAt(place->x, place->y);
  } else {
    output.PointerNow();
  }
  output.ButtonChanged(button, down);
}

void PointerButtons::SetHeld(PointerButtonsOutput& output, MouseButton button, bool down) {
  const bool was_held = held_ != 0;
  const uint8_t bit = Bit(button);
  held_ = down ? static_cast<uint8_t>(held_ | bit) : static_cast<uint8_t>(held_ & ~bit);
  if (was_held != (held_ != 0)) output.FollowPointerOutside(held_ != 0);
}
