// What the window must show and the probe must say: sample points of the probe's screens with the
// colour expected there, a check of a picture against them through the display-area mapping, and
// helpers that drive the probe and read its reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"
#include "window/probe_layout.h"
#include "window/window_harness.h"

struct ColourSample {
  int x = 0;  // logical pixels
  int y = 0;
  uint8_t colour = 0;
  bool sharp_only = false;  // a one-pixel feature, exact only where the scale is a whole factor
};

struct ScreenExpectation {
  int width = 0;
  int height = 0;
  const Palette* palette = nullptr;
  std::vector<ColourSample> samples;
  // The text: some pixel of this box shows the colour where the scale is a whole factor (the
  // glyphs themselves are the unit tests' business).
  Rect text_box;
  uint8_t text_colour = 0;
};

ScreenExpectation TextConsoleExpectation();
ScreenExpectation GraphicsExpectation(const probe::GraphicsLayout& layout, const Palette& palette);

// Whether the screen is enlarged by a whole factor in this area, so that every sample is exact.
bool WholeScale(const Rect& area, const ScreenExpectation& expected);

// What the picture shows wrongly, one line per wrong sample; empty when everything is as
// expected. The window outside the area must be black.
std::string Mismatches(const Screenshot& picture, const ScreenExpectation& expected);

// Sends the key that names a probe command and reads the probe's reports of it: the code and,
// for a screen, "screen WIDTH HEIGHT". False and a test failure when the probe says otherwise.
bool RunProbeCommand(ProgramWindow& probe, uint8_t command);
// Reads one report line per expected code.
bool ExpectCodes(ProgramWindow& probe, const std::vector<int>& codes);
