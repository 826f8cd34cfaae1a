// Whole frames of DrawRelief pinned by their hashes: a generated landscape and one with heights
// over the whole 16-bit range, drawn in both modes on both screens at scales from 1 to far beyond
// the screen, panned and wrapped. Any change to a pixel of a line, a triangle or the drawing order
// changes a hash. A frame that misses its hash is written as a PNG, and the test can print the
// table with the hashes drawn now for a change that is meant.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "host/frame/cursor_overlay.h"
#include "host/frame/png_writer.h"
#include "host/scripted/scripted_host.h"
#include "platform/graph.h"
#include "platform/int16.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/runtime.h"
#include "render/relief_renderer.h"
#include "state/globals.h"
#include "state/relief.h"
#include "support/graphics_screens.h"
#include "support/pixel_hash.h"
#include "tools/terrain_generator.h"

namespace {

enum class Landscape { kGenerated, kWild };

struct Case {
  bool view_mode;
  bool polygon_mode;
  Landscape landscape;
  int16_t origin_x;
  int16_t origin_y;
  int16_t scale;
  uint64_t hash;
};

// Heights from a fixed sequence over the whole 16-bit range, so that edges reach far off screen
// and wrap.
Relief WildRelief() {
  Relief relief = TheRelief;
  uint32_t state = 7;
  for (int row = 2; row < GridSize; ++row) {
    for (int column = 2; column < GridSize; ++column) {
      state = state * 1664525u + 1013904223u;
      relief(row, column).H = Wrap16(static_cast<int>(state >> 16) - 32768);
    }
  }
  return relief;
}

Relief ReliefOf(Landscape landscape) {
  InitRelief();
  if (landscape == Landscape::kWild) return WildRelief();
  RandSeed = 12345;
  GenerateRelief(TheRelief);
  return TheRelief;
}

// Set, the test prints its table of cases with the hashes drawn now.
constexpr char kPrintHashesVariable[] = "VRCHOVAR_PRINT_GOLDEN_HASHES";

// Draws the case's frame; one that misses its pinned hash is written to `picture` as a PNG.
uint64_t DrawnFrameHash(const Case& test, const std::filesystem::path& picture) {
  ScriptedHost host(ScriptedHost::Options{.frames_kept = 0});
  pc::PowerOn(host);
  ResetProgramState();
  if (test.view_mode) {
    OpenViewModeScreen();
  } else {
    OpenEditModeScreen();
  }
  Relief relief = ReliefOf(test.landscape);
  DrawRelief(test.origin_x, test.origin_y, test.scale, test.polygon_mode, relief);
  const machine::Screen& screen = *machine::GraphicsScreen();
  const Frame frame(screen.width, screen.height, screen.pixels.data(), screen.palette, {},
                    screen.pitch);
  const uint64_t hash = HashOf(ShownPixels(frame));
  if (hash != test.hash) WritePalettedPng(picture.string(), frame);
  CloseGraph();
  ResetGraph();
  pc::PowerOff();
  return hash;
}

std::string NameOf(const Case& test) {
  return std::string(test.view_mode ? "1024x768 " : "640x480 ") +
         (test.polygon_mode ? "polygons " : "wireframe ") +
         (test.landscape == Landscape::kWild ? "wild" : "generated") + " origin (" +
         std::to_string(test.origin_x) + ", " + std::to_string(test.origin_y) + ") scale " +
         std::to_string(test.scale);
}

// The case as a line of the table below, with this hash.
std::string TableRowOf(const Case& test, uint64_t hash) {
  const char* landscape = test.landscape == Landscape::kWild ? "kWild" : "kGenerated";
  char row[160];
  std::snprintf(row, sizeof row, "{%s, %s, Landscape::%s, %d, %d, %d, 0x%016" PRIx64 "},",
                test.view_mode ? "true" : "false", test.polygon_mode ? "true" : "false", landscape,
                test.origin_x, test.origin_y, test.scale, hash);
  return row;
}

}  // namespace

// The hashes were taken from the plain rasteriser that checked every row and step with divisions,
// before any of it was made fast.
TEST(ReliefFrameGolden, EveryFrameKeepsItsPinnedHash) {
  const std::vector<Case> cases = {
      {false, false, Landscape::kGenerated, 599, 250, 1, 0xc2361646b6cd1a49},
      {false, false, Landscape::kGenerated, 599, 250, 3, 0x6a4af07ac49baf23},
      {false, false, Landscape::kGenerated, 599, 200, 10, 0x188717bae238acd3},
      {false, false, Landscape::kGenerated, 15020, -3000, 100, 0x2813f05a4e7307e5},
      {false, false, Landscape::kGenerated, 300, 100, -3, 0x5d763d1c1122319b},
      {false, false, Landscape::kGenerated, -1234, 5678, 2000, 0xc2faf14fe36929d7},
      {false, false, Landscape::kWild, 599, 250, 1, 0xacba64712af644f7},
      {false, true, Landscape::kGenerated, 599, 250, 1, 0x8f56019ea52786ab},
      {false, true, Landscape::kGenerated, 599, 250, 3, 0x541ddfc5254291f5},
      {false, true, Landscape::kGenerated, 599, 200, 10, 0x786474a38acbb5f7},
      {false, true, Landscape::kGenerated, 15020, -3000, 100, 0x43302445f6a7c8f5},
      {false, true, Landscape::kGenerated, 300, 100, -3, 0x1e3c4beec0a69d1f},
      {false, true, Landscape::kGenerated, -1234, 5678, 2000, 0x043eb6a47f2e2325},
      {false, true, Landscape::kWild, 599, 250, 1, 0x97f2773f7022f159},
      {true, false, Landscape::kGenerated, 983, 250, 1, 0xf543963c73700a49},
      {true, false, Landscape::kGenerated, 983, 250, 3, 0x62d750989fa063bb},
      {true, false, Landscape::kGenerated, 983, 200, 10, 0x4298e9e54565553b},
      {true, false, Landscape::kGenerated, 15020, -3000, 100, 0x0e2ea8514bd24e07},
      {true, false, Landscape::kGenerated, 300, 100, -3, 0x851342f2093c5e4b},
      {true, false, Landscape::kGenerated, -1234, 5678, 2000, 0x4b2eb15a2c84d1d9},
      {true, false, Landscape::kWild, 983, 250, 1, 0x7e29ad0c41c6a887},
      {true, true, Landscape::kGenerated, 983, 250, 1, 0xe600b1af709945eb},
      {true, true, Landscape::kGenerated, 983, 250, 3, 0xf446b9432993c8d7},
      {true, true, Landscape::kGenerated, 983, 200, 10, 0x6388da860301a685},
      {true, true, Landscape::kGenerated, 15020, -3000, 100, 0x83d34ee23c5ff8f7},
      {true, true, Landscape::kGenerated, 300, 100, -3, 0x0f06a7061b88954f},
      {true, true, Landscape::kGenerated, -1234, 5678, 2000, 0xe1b73ea5bf222325},
      {true, true, Landscape::kWild, 983, 250, 1, 0x38b3af0cfd9c7c71},
  };
  const bool print_table = std::getenv(kPrintHashesVariable) != nullptr;
  for (size_t index = 0; index < cases.size(); ++index) {
    const Case& test = cases[index];
    const std::filesystem::path picture =
        std::filesystem::path(::testing::TempDir()) /
        ("relief-frame-golden-" + std::to_string(index + 1) + ".png");
    const uint64_t hash = DrawnFrameHash(test, picture);
    EXPECT_EQ(hash, test.hash) << NameOf(test) << "\nThe frame drawn now: " << picture.string()
                               << "\nIf it is the one meant, run this test with "
                               << kPrintHashesVariable
                               << "=1 and paste the table it prints over the one here.";
    if (print_table) std::cout << TableRowOf(test, hash) << "\n";
  }
}
