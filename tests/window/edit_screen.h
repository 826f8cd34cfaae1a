// The Edit screen as the program opens it, for the tests that point at its picture: 640 x 480,
// the flat start-up relief at scale 3 with the anchor vertex (row 43, column 43) at (599, 250).
#pragma once

#include <thread>

#include "window/display_area.h"
#include "window/screenshot.h"
#include "window/window_harness.h"

inline constexpr Size kEditScreen{640, 480};
// Twice the screen: every logical pixel has window pixels of its own colour.
inline constexpr Size kEditWindow{1280, 960};

// Where the start-up relief draws the vertex of this row and column.
constexpr Point FlatReliefVertex(int row, int column) {
  return {599 - 3 * (5 * (43 - row) + 2 * (43 - column)), 250 + 6 * (43 - column)};
}

// The colour the window shows at the centre of this pixel of the Edit screen.
inline Rgb ShownOnEditScreen(const Screenshot& picture, Point pixel) {
  Point at = WindowPixel(display_area::Fit(picture.width, picture.height), kEditScreen.width,
                         kEditScreen.height, pixel.x, pixel.y);
  return picture.At(at.x, at.y);
}

// A press has nothing to show, so a drag gives the program this long to read the press on its own
// before the pointer moves: a press and a move read together would pick the vertex at the end of
// the move.
inline constexpr Milliseconds kPressSettle{250};

// The first half of a drag with the real pointer: the left button pressed at one pixel of the
// Edit screen and, once the program has read the press, the pointer moved to another.
inline bool PressAndMove(ProgramWindow& program, Point press, Point to) {
  if (!program.PointAt(press, kEditScreen) || !program.PressButton(PointerButton::Left)) {
    return false;
  }
  std::this_thread::sleep_for(kPressSettle);
  return program.PointAt(to, kEditScreen);
}
