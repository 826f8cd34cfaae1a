// The mouse step of every pass: a press of the left button picks the interior vertex drawn
// nearest to the mouse, and while the button stays down each vertical movement of m pixels adds m
// to its height, redrawing the whole relief after every change.
#include "tools/vertex_drag.h"

#include <cstdint>
#include <cstdlib>

#include "mouse/mouse.h"
#include "platform/int16.h"
#include "render/relief_renderer.h"
#include "state/globals.h"
#include "state/relief_history.h"

namespace {

constexpr int16_t kNoVertex = 0;

bool IsAnchor(int16_t row, int16_t column) {
  return row == AnchorRow && column == AnchorColumn;
}

// Adds the movement since the previous reading to the picked height and redraws. Dragging the
// anchor moves the origin with it, so the rest of the picture keeps its place.
void ApplyMovement(int16_t m) {
  ReliefPoint& picked = TheRelief(PickRow, PickColumn);
  picked.H = Wrap16(picked.H + m);
  MouseHide();
  if (IsAnchor(PickRow, PickColumn)) OriginY = Wrap16(OriginY - Scale * m);
  DrawRelief(OriginX, OriginY, Scale, PolygonMode, TheRelief);
  MouseShow();
}

}  // namespace

// Distances are |X - x| + |Y - y| in 32 bits, so they never wrap; the best one is held in 16 bits
// from 32767, so nothing farther can be picked. Ties go to the vertex visited last: the higher
// column, then the higher row.
void PickVertex(uint16_t x, uint16_t y, const Relief& relief, int16_t& row, int16_t& column) {
  int16_t best = 32767;
  for (int16_t c = FirstInterior; c <= LastInterior; ++c) {
    for (int16_t r = FirstInterior; r <= LastInterior; ++r) {
      const ReliefPoint& point = relief(r, c);
      const int32_t distance = std::abs(point.X - x) + std::abs(point.Y - y);
      if (distance <= best) {
        best = static_cast<int16_t>(distance);
        row = r;
        column = c;
      }
    }
  }
}

// A press with no vertex within reach drags nothing: the pick starts from no vertex, and the loop
// only waits for the release.
void DragVertex() {
  MouseRead(MouseX, MouseY, LeftButton, RightButton, MiddleButton);
  PressY = MouseY;
  PressX = MouseX;
  if (!LeftButton) return;
  PickRow = kNoVertex;
  PickColumn = kNoVertex;
  PickVertex(PressX, PressY, TheRelief, PickRow, PickColumn);
  // The port's addition: the whole drag, from the press to the release, is one step of the undo
  // history, the anchor's shift of the origin with it.
  const Relief before = TheRelief;
  const int16_t origin_before = OriginY;
  while (LeftButton) {
    PrevY = MouseY;
    MouseRead(MouseX, MouseY, LeftButton, RightButton, MiddleButton);
    if (MouseY == PrevY || PickRow == kNoVertex) continue;
    ApplyMovement(Wrap16(PrevY - MouseY));
  }
  RecordChange(before, Wrap16(OriginY - origin_before));
}
