// Touches as the left button: the bookkeeping of one finger's tap or drag and the others'.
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
    output.PointerAt(place.fraction_x, place.fraction_y);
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
      output.PointerAt(place.fraction_x, place.fraction_y);
      output.LeftButton(false);
    } else if (phase_ == Phase::kUndecided && time_ms - start_ms_ < kLongPressMillis) {
      Tap(output);
    }
    if (phase_ != Phase::kNone) phase_ = Phase::kIgnored;
  }
  Lifted(id);
}

void TouchGestures::Cancel(TouchOutput& output, int id) {
  if (id == finger_ && fingers_.contains(id) && phase_ == Phase::kDragging) {
    output.LeftButton(false);
  }
  if (id == finger_ && phase_ != Phase::kNone) phase_ = Phase::kIgnored;
  Lifted(id);
}

bool TouchGestures::Moved(const TouchPlace& place) const {
  return std::hypot(place.page_x - start_.page_x, place.page_y - start_.page_y) > kTapSlop;
}

// The press where the finger went down, then every move since, as a mouse would have given them.
void TouchGestures::StartDrag(TouchOutput& output) {
  phase_ = Phase::kDragging;
  output.PointerAt(start_.fraction_x, start_.fraction_y);
  output.LeftButton(true);
  for (const TouchPlace& place : kept_moves_) output.PointerAt(place.fraction_x, place.fraction_y);
  kept_moves_.clear();
}

// A press and its release in one go: the program's readers of the buttons take that as a click.
void TouchGestures::Tap(TouchOutput& output) {
  if (output.KeyAwaited()) {
    output.AnyKey();
    return;
  }
  output.PointerAt(start_.fraction_x, start_.fraction_y);
  output.LeftButton(true);
  output.LeftButton(false);
}

// Once every finger is up, the next touch starts afresh.
void TouchGestures::Lifted(int id) {
  fingers_.erase(id);
  if (fingers_.empty()) phase_ = Phase::kNone;
}
