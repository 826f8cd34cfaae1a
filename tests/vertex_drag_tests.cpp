// Tests of vertex picking and height dragging: PickVertex on stored positions, and the mouse step
// in whole-program runs on the scripted host.
#include "tools/vertex_drag.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "host/host_keys.h"
#include "host/scripted/scripted_host.h"
#include "platform/graph.h"
#include "state/globals.h"
#include "state/relief.h"
#include "support/named_case.h"
#include "support/program_run.h"

namespace {

// ---- PickVertex ----

struct Placed {
  int row, column;
  int16_t x, y;
};

struct PickCase : NamedCase {
  std::vector<Placed> vertices;  // every other vertex stands far out of reach
  uint16_t x, y;
  int16_t row, column;  // 99 where nothing may be picked
};

// clang-format off
const PickCase kPickCases[] = {
    {"PicksTheVertexUnderThePress", {{10, 20, 100, 200}, {11, 20, 115, 200}}, 100, 200, 10, 20},
    // (117, 207) is nearer in a straight line and in the larger of the two distances, not in
    // their sum.
    {"MeasuresTheSumOfBothDistances", {{10, 20, 100, 200}, {11, 20, 117, 207}}, 110, 200, 10, 20},
    {"PrefersTheHigherColumnAtEqualDistance", {{40, 10, 100, 200}, {3, 11, 104, 200}}, 102, 200,
     3, 11},
    {"PrefersTheHigherRowInTheSameColumn", {{9, 12, 100, 200}, {5, 12, 104, 200}}, 102, 200, 9, 12},
    {"PrefersTheLaterOfTwoVerticesDrawnAtOnePlace", {{43, 42, 50, 60}, {2, 43, 50, 60}}, 50, 60,
     2, 43},
    {"ReachesADistanceOfExactly32767", {{7, 7, 32767, 100}}, 0, 100, 7, 7},
    {"PicksNothingBeyond32767", {{7, 7, 32767, 101}}, 0, 100, 99, 99},
    // 65,536 away: a 16-bit difference would make it 0.
    {"NeverWrapsTheDistance", {{7, 7, -32000, 100}}, 33536, 100, 99, 99},
};
// clang-format on

class PickVertexCase : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickVertexCase, ReportsTheNearestVertexOrNothing) {
  const PickCase& pick = GetParam();
  Relief relief;
  for (ReliefPoint& point : relief.points) point = {20000, 20000, 0};
  for (const Placed& vertex : pick.vertices) {
    relief(vertex.row, vertex.column).X = vertex.x;
    relief(vertex.row, vertex.column).Y = vertex.y;
  }
  int16_t row = 99;
  int16_t column = 99;
  PickVertex(pick.x, pick.y, relief, row, column);
  EXPECT_EQ(row, pick.row);
  EXPECT_EQ(column, pick.column);
}

INSTANTIATE_TEST_SUITE_P(, PickVertexCase, ::testing::ValuesIn(kPickCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PickVertex, NeverPicksTheRing) {
  Relief relief;
  for (ReliefPoint& point : relief.points) point = {100, 100, 0};
  for (int c = 2; c <= 43; ++c) {
    for (int r = 2; r <= 43; ++r) relief(r, c) = {1000, 1000, 0};
  }
  int16_t row = 0;
  int16_t column = 0;
  PickVertex(100, 100, relief, row, column);
  EXPECT_EQ(row, 43);
  EXPECT_EQ(column, 43);
}

// ---- The mouse step in whole-program runs ----

// Where a flat relief stands at the start value of Scale (3) with the anchor at (599, 250) in
// Edit mode: vertex (30, 43) on the back edge at (404, 250), with nothing drawn above it.
constexpr int kBackX = 404;
constexpr int kAnchorX = 599;
constexpr int kBaseY = 250;

// A run that leaves the start-up screen with a space, plays the test's steps and ends with Esc.
// Redraws are counted from CountRedraws on.
class MouseStep : public ::testing::Test {
 protected:
  MouseStep() { host.Text(" "); }
  ~MouseStep() override { SetGraphObserver({}); }

  ScriptedHost& CountRedraws() {
    return host.Check([this] {
      redraws = 0;
      SetGraphObserver([this](const GraphCall& call) {
        if (call.kind == GraphCall::Kind::ClearDevice) ++redraws;
      });
    });
  }
  ScriptedHost& KeepRelief() {
    return host.Check([this] { kept = TheRelief; });
  }
  ScriptedHost& Drag(int x, int y, int dx, int dy, MouseButton button = MouseButton::Left) {
    return host.MoveMouse(x, y).Press(button).MoveMouse(x + dx, y + dy).Release(button);
  }
  // Esc comes late enough not to join the keys that the last pass drains.
  void Finish() {
    host.Wait(300).Key(Key::Escape);
    EXPECT_EQ(RunProgram(host), 0);
  }
  void ExpectRelief(const Relief& expected) {
    for (int r = 1; r <= GridSize; ++r) {
      for (int c = 1; c <= GridSize; ++c) {
        ASSERT_EQ(TheRelief(r, c).X, expected(r, c).X) << "row " << r << ", column " << c;
        ASSERT_EQ(TheRelief(r, c).Y, expected(r, c).Y) << "row " << r << ", column " << c;
        ASSERT_EQ(TheRelief(r, c).H, expected(r, c).H) << "row " << r << ", column " << c;
      }
    }
  }

  ScratchDirectory scratch;
  ScriptedHost host;
  int redraws = 0;
  Relief kept;
};

TEST_F(MouseStep, RaisesThePickedHeightByTheUpwardMovementAndDrawsItScaleTimesHigher) {
  uint8_t peak = 255;
  uint8_t above_peak = 255;
  Drag(kBackX, kBaseY, 0, -10).Check([&] {
    peak = host.LastFrame().At(kBackX, kBaseY - 30);
    above_peak = host.LastFrame().At(kBackX, kBaseY - 31);
  });
  Finish();
  EXPECT_EQ(TheRelief(30, 43).H, 10);
  EXPECT_EQ(TheRelief(30, 43).X, kBackX);
  EXPECT_EQ(TheRelief(30, 43).Y, kBaseY - 30);
  EXPECT_EQ(peak, 2);
  EXPECT_EQ(above_peak, 0);
}

TEST_F(MouseStep, MovesTheOriginWithTheAnchorAndLeavesTheRestOfThePictureInPlace) {
  KeepRelief();
  Drag(kAnchorX, kBaseY, 0, -10);
  Finish();
  kept(43, 43).H = 10;
  kept(43, 43).Y = static_cast<int16_t>(kBaseY - 30);
  ExpectRelief(kept);
  EXPECT_EQ(OriginY, kBaseY - 30);
  EXPECT_EQ(OriginX, kAnchorX);
}

struct IdleDrag : NamedCase {
  MouseButton button;
  int dx, dy;
};

class MouseStepIdle : public MouseStep, public ::testing::WithParamInterface<IdleDrag> {};

TEST_P(MouseStepIdle, ChangesNothingAndDrawsNothing) {
  const IdleDrag& drag = GetParam();
  KeepRelief();
  CountRedraws();
  Drag(kBackX, kBaseY, drag.dx, drag.dy, drag.button);
  Finish();
  ExpectRelief(kept);
  EXPECT_EQ(redraws, 0);
}

constexpr IdleDrag kIdleDrags[] = {
    {"LeftButtonMovedSideways", MouseButton::Left, 30, 0},
    {"RightButtonMovedUp", MouseButton::Right, 0, -10},
    {"MiddleButtonMovedUp", MouseButton::Middle, 0, -10},
};

INSTANTIATE_TEST_SUITE_P(, MouseStepIdle, ::testing::ValuesIn(kIdleDrags),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MouseStep, WrapsAHeightDraggedUpFrom32767) {
  host.Check([] { TheRelief(30, 43).H = 32767; });
  Drag(kBackX, kBaseY, 0, -1);
  Finish();
  EXPECT_EQ(TheRelief(30, 43).H, -32768);
}

TEST_F(MouseStep, PicksTheNearestVertexForAPressInAnEmptyCorner) {
  // (3, 43) at (-1, 250) is the nearest vertex to the top-left corner.
  Drag(0, 0, 0, 20);
  Finish();
  EXPECT_EQ(TheRelief(3, 43).H, -20);
}

TEST_F(MouseStep, KeepsKeysTypedDuringADragForAfterTheRelease) {
  host.MoveMouse(kBackX, kBaseY).Press().Text("g").Key(Key::Left);
  host.MoveMouse(kBackX, kBaseY - 10).Release();
  Finish();
  EXPECT_EQ(TheRelief(30, 43).H, 10);
  EXPECT_FALSE(PolygonMode) << "the g typed before the arrow acted";
  EXPECT_EQ(OriginX, kAnchorX - 15);
}

TEST_F(MouseStep, DragsInViewModeAtItsOwnScreenCoordinates) {
  // The anchor stands at (983, 250) on the 1024 x 768 screen, so vertex (30, 43) at (788, 250).
  host.Key(Key::Enter);
  Drag(788, kBaseY, 0, -10);
  Finish();
  EXPECT_TRUE(ViewMode);
  EXPECT_EQ(TheRelief(30, 43).H, 10);
  EXPECT_EQ(TheRelief(30, 43).X, 788);
  EXPECT_EQ(TheRelief(30, 43).Y, kBaseY - 30);
}

TEST_F(MouseStep, DragsNothingWhenNoVertexIsWithinReach) {
  Drag(kBackX, kBaseY, 0, -10);
  // Far up and to the left, every vertex is more than 32767 from any point of the screen.
  host.Check([] {
    OriginX = -20000;
    OriginY = -20000;
  });
  host.Text("g");
  KeepRelief();
  CountRedraws();
  Drag(320, 240, 0, -40);
  Finish();
  ExpectRelief(kept);
  EXPECT_EQ(TheRelief(30, 43).H, 10) << "the vertex of the previous press was dragged";
  EXPECT_EQ(redraws, 0);
  EXPECT_EQ(PickRow, 0);
  EXPECT_EQ(PickColumn, 0);
}

}  // namespace
