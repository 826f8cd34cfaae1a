// A copy of the last frame kept by a presenter, row by row, with the rows that changed since the
// changes were last cleared: rows whose pixels differ, and the rows under the old and the new
// cursor when the cursor changed. A new screen (size or palette) counts as changed everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/frame/placed_buffer.h"
#include "host/host.h"

class FrameCopy {
 public:
  // Takes the frame's pixels and cursor; true when it is a new screen.
  bool Keep(const Frame& frame);

  bool Empty() const { return width_ == 0; }
  Frame AsFrame() const { return {width_, height_, pixels_.data(), &palette_, cursor_}; }
  const Palette& palette() const { return palette_; }

  bool AllChanged() const { return all_changed_; }
  bool RowChanged(int y) const {
    return all_changed_ || changed_rows_[static_cast<size_t>(y)] != 0;
  }
  void MarkAllChanged() { all_changed_ = true; }
  void ClearChanges();
  // Calls visit(first, count) for each run of changed rows, top to bottom.
  template <typename Visit>
  void ForEachChangedRun(Visit visit) const;

 private:
  void KeepRows(const Frame& frame);
  void NoteCursorRows(const CursorOverlay& cursor);

  int width_ = 0;
  int height_ = 0;
  // Placed apart from the frame's pixels, which its changed rows are copied from.
  PlacedBuffer<uint8_t> pixels_;
  Palette palette_{};
  CursorOverlay cursor_;
  std::vector<uint8_t> changed_rows_;
  bool all_changed_ = true;
};

template <typename Visit>
void FrameCopy::ForEachChangedRun(Visit visit) const {
  int y = 0;
  while (y < height_) {
    if (!RowChanged(y)) {
      ++y;
      continue;
    }
    const int first = y;
    while (y < height_ && RowChanged(y)) ++y;
    visit(first, y - first);
  }
}
