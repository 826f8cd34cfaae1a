// Touches as the left button: the bookkeeping of one finger's tap or drag and the others', and the
// reports that wait for the program to read the button change before them.
#include "host/input/touch_gestures.h"

#include <cmath>

void TouchGestures::Down(TouchOutput& /*output*/, int id, const TouchPlace& place,
                         uint64_t time_ms) {
  fingers_.insert(id);
  if (phase_ == Phase::kNone) {
    phase_ = Phase::kUndecided;
    finger_ = id;
    start_ = place;
    start_ms_ = time_ms;
    kept_moves_.clear();
  } else if (phase_ == Phase::kUndecided) {
    phase_ = Phase::kIgnored;
  }
}

void TouchGestures::Move(TouchOutput& output, int id, const TouchPlace& place, uint64_t time_ms) {
  if (id != finger_ || !fingers_.contains(id)) return;
  if (phase_ == Phase::kDragging) {
    SendPlace(output, place);
    return;
  }
  if (phase_ != Phase::kUndecided) return;
  kept_moves_.push_back(place);
  if (!Moved(place)) return;
  if (time_ms - start_ms_ >= kLongPressMillis) {
    phase_ = Phase::kIgnored;
    return;
  }
  StartDrag(output);
}

void TouchGestures::Up(TouchOutput& output, int id, const TouchPlace& place, uint64_t time_ms) {
  if (id == finger_ && fingers_.contains(id)) {
    if (phase_ == Phase::kDragging) {
      SendPlace(output, place);
      SendButton(output, false);
    } else if (phase_ == Phase::kUndecided && time_ms - start_ms_ < kLongPressMillis) {
      Tap(output);
    }
    if (phase_ != Phase::kNone) phase_ = Phase::kIgnored;
  }
  Lifted(id);
}

void TouchGestures::Cancel(TouchOutput& output, int id) {
  if (id == finger_ && fingers_.contains(id) && phase_ == Phase::kDragging) {
    SendButton(output, false);
  }
  if (id == finger_ && phase_ != Phase::kNone) phase_ = Phase::kIgnored;
  Lifted(id);
}

// Everything up to the next button change, and on while the program has read each one.
void TouchGestures::Deliver(TouchOutput& output) {
  while (!waiting_.empty() && !output.ButtonChangeUnread()) {
    const Report report = waiting_.front();
    waiting_.pop_front();
    if (report.is_button) {
      output.LeftButton(report.down);
    } else {
      output.PointerAt(report.fraction_x, report.fraction_y);
    }
  }
}

bool TouchGestures::Moved(const TouchPlace& place) const {
  return std::hypot(place.page_x - start_.page_x, place.page_y - start_.page_y) > kTapSlop;
}

// The press where the finger went down, then every move since, as a mouse would have given them.
void TouchGestures::StartDrag(TouchOutput& output) {
  phase_ = Phase::kDragging;
  SendPlace(output, start_);
  SendButton(output, true);
  for (const TouchPlace& place : kept_moves_) SendPlace(output, place);
  kept_moves_.clear();
}

void TouchGestures::Tap(TouchOutput& output) {
  if (output.KeyAwaited()) {
    output.AnyKey();
    return;
  }
  SendPlace(output, start_);
  SendButton(output, true);
  SendButton(output, false);
}

// Once every finger is up, the next touch starts afresh.
void TouchGestures::Lifted(int id) {
  fingers_.erase(id);
  if (fingers_.empty()) phase_ = Phase::kNone;
}

void TouchGestures::Send(TouchOutput& output, Report report) {
  waiting_.push_back(report);
  Deliver(output);
}

void TouchGestures::SendPlace(TouchOutput& output, const TouchPlace& place) {
  Send(output, {false, false, place.fraction_x, place.fraction_y});
}

void TouchGestures::SendButton(TouchOutput& output, bool down) {
  Send(output, {true, down, 0, 0});
}
