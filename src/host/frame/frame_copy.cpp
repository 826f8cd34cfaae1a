// The kept frame, its rows side by side whatever the frame's pitch: a row is copied only when it
// differs, and noted as changed.
#include "host/frame/frame_copy.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

// Palettes are compared by content, so `frame.palette` must not be null. Changes accumulate over
// successive calls until ClearChanges.
bool FrameCopy::Keep(const Frame& frame) {
  const bool same_screen =
      frame.width == width_ && frame.height == height_ && *frame.palette == palette_;
  if (!same_screen) {
    width_ = frame.width;
    height_ = frame.height;
    palette_ = *frame.palette;
    pixels_.Resize(static_cast<size_t>(width_ * height_));
    // Kept rows lie `width_` apart but the frame's lie `pitch` apart, so the distance between
    // source and copy shifts by this difference with each row.
    pixels_.Place(placed_buffer::PlaceApartFrom(
        frame.pixels, static_cast<size_t>(frame.pitch) - static_cast<size_t>(width_)));
    for (int y = 0; y < height_; ++y) {
      std::copy(frame.Row(y), frame.Row(y) + width_,
                pixels_.data() + static_cast<ptrdiff_t>(y) * width_);
    }
    // This also sizes the flags to the new height, which KeepRows relies on for its loop. They can
    // start at 0 because `all_changed_` overrides them.
    changed_rows_.assign(static_cast<size_t>(height_), 0);
    cursor_ = frame.cursor;
    all_changed_ = true;
    return true;
  }
  KeepRows(frame);
  // The old cursor's rows are noted too, since they must be shown again without it.
  if (frame.cursor != cursor_) {
    NoteCursorRows(cursor_);
    NoteCursorRows(frame.cursor);
    cursor_ = frame.cursor;
  }
  return false;
}

void FrameCopy::ClearChanges() {
  std::fill(changed_rows_.begin(), changed_rows_.end(), uint8_t{0});
  all_changed_ = false;
}

void FrameCopy::KeepRows(const Frame& frame) {
  const auto width = static_cast<size_t>(width_);
  for (size_t y = 0; y < changed_rows_.size(); ++y) {
    const uint8_t* row = frame.Row(static_cast<int>(y));
    uint8_t* kept = pixels_.data() + y * width;
    // An equal row keeps its flag, so a change noted by an earlier call is not lost.
    if (std::memcmp(row, kept, width) == 0) continue;
    std::memcpy(kept, row, width);
    changed_rows_[y] = 1;
  }
}

void FrameCopy::NoteCursorRows(const CursorOverlay& cursor) {
  if (!cursor.visible) return;
  const int top = cursor.y - cursor.hot_y;
  // Clamped to the screen: a top of -3 starts at row 0, and a cursor wholly outside marks nothing.
  for (int y = std::max(0, top); y < std::min(height_, top + kCursorSize); ++y) {
    changed_rows_[static_cast<size_t>(y)] = 1;
  }
}
