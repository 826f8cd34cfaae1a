// The relief renderer: where each vertex is drawn and stored, which edges and triangles are drawn
// in which order and colour, and the 16-bit wrapping of every coordinate.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "platform/graph.h"
#include "platform/int16.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "render/relief_renderer.h"
#include "state/relief.h"
#include "support/graphics_screens.h"
#include "support/test_reliefs.h"

namespace {

// The arguments of one drawing. The origin is the position that vertex (43, 43), the anchor, gets;
// each other vertex is offset from it by a multiple of the scale.
struct View {
  int16_t origin_x;
  int16_t origin_y;
  int16_t scale;
};

// Distinct heights from -1000 to 999 over the interior, so that a neighbour mixed up with another
// moves an end point.
Relief HillyRelief() {
  Relief relief = FlatRelief();
  for (int row = 2; row < GridSize; ++row) {
    for (int column = 2; column < GridSize; ++column) {
      // Over the interior the sum before the remainder is positive, so the remainder lies in 0 to
      // 1999. Neighbours differ by 37, 101 or 138 before the remainder. Vertex (43, 43) gives
      // 5934, remainder 1934, height 934.
      relief(row, column).H = Wrap16((row * 37 + column * 101) % 2000 - 1000);
    }
  }
  return relief;
}

// Heights over the whole 16-bit range.
Relief SteepRelief() {
  Relief relief = FlatRelief();
  for (int row = 2; row < GridSize; ++row) {
    for (int column = 2; column < GridSize; ++column) {
      // The sum leaves the 16-bit range for higher rows and columns, so the wrap is needed: (2, 2)
      // gets -24184, while (43, 43) comes to 151788 and wraps to 20716.
      relief(row, column).H = Wrap16(row * 1543 + column * 2749 - 32768);
    }
  }
  return relief;
}

// The projection, computed in 64 bits and then wrapped.
PointType Projected(const Relief& relief, View view, int r, int c) {
  // Widening the scale first makes the products below 64-bit. In 32 bits the largest ones would
  // overflow: 32767 * (82 + 65535) = 2150072239, which is above 2147483647.
  const long long s = view.scale;
  // A step of one row moves a vertex 5 units of scale left, a step of one column 2 left and 2
  // down. With origin (600, 250) and scale 1 on flat ground, (2, 2) lands at 600 - 205 - 82 = 313
  // and 250 + 82 = 332.
  const long long x = view.origin_x - s * (5 * (43 - r) + 2 * (43 - c));
  // Height counts relative to the anchor, so only the difference matters. A vertex above the
  // anchor gets a smaller y, which is higher on the screen.
  const long long y = view.origin_y + s * (2 * (43 - c) + relief(43, 43).H - relief(r, c).H);
  return {Wrap16(x), Wrap16(y)};
}

// The end points of a line (four values) or the corners of a triangle (six), as drawn.
using Corners = std::vector<int>;

// Any call that is not a line is read as a triangle with three corners, so pass only Line and
// FillPoly calls; CornersDrawn is used with just these two kinds.
Corners CornersOf(const GraphCall& call) {
  if (call.kind == GraphCall::Kind::Line) return {call.x1, call.y1, call.x2, call.y2};
  return {call.x1, call.y1, call.x2, call.y2, call.x3, call.y3};
}

// Flattens the expected points in the same x, y order as the overload for recorded calls, so that
// both sides compare as plain vectors.
Corners CornersOf(std::initializer_list<PointType> points) {
  Corners corners;
  for (PointType p : points) corners.insert(corners.end(), {p.x, p.y});
  return corners;
}

// Powers the machine on over a scripted host, opens the edit mode screen and records each graphics
// call, so that tests can check the drawing as a list of calls instead of as pixels.
class ReliefRenderer : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::PowerOn(host_);
    OpenEditModeScreen();
    // A failed assertion here makes GoogleTest skip the test body but still run TearDown.
    ASSERT_EQ(GraphResult(), grOk);
    // Installed after the screen is open, so calls made while opening it do not enter the record.
    SetGraphObserver([this](const GraphCall& call) { calls_.push_back(call); });
  }
  void TearDown() override {
    // The observer holds a pointer to this fixture, so it has to go before the fixture is
    // destroyed.
    SetGraphObserver({});
    CloseGraph();
    pc::PowerOff();
  }

  // Empties the record first, so a test that draws twice sees the second drawing only. The relief
  // is not const because drawing stores X and Y in its points.
  void Draw(Relief& relief, View view, bool polygon_mode) {
    calls_.clear();
    DrawRelief(view.origin_x, view.origin_y, view.scale, polygon_mode, relief);
  }
  std::vector<Corners> CornersDrawn(GraphCall::Kind kind) const {
    std::vector<Corners> found;
    for (const GraphCall& call : CallsOf(kind)) found.push_back(CornersOf(call));
    return found;
  }
  // Returns copies in the order of drawing, which the tests of edge and triangle order rely on.
  std::vector<GraphCall> CallsOf(GraphCall::Kind kind) const {
    std::vector<GraphCall> found;
    for (const GraphCall& call : calls_) {
      if (call.kind == kind) found.push_back(call);
    }
    return found;
  }

  ScriptedHost host_;
  std::vector<GraphCall> calls_;
};

// Takes the expected position as int, so a caller whose arithmetic can leave the 16-bit range must
// wrap it before the call.
void ExpectAt(const Relief& relief, int r, int c, int x, int y) {
  EXPECT_EQ(relief(r, c).X, x) << "X of (" << r << ", " << c << ")";
  EXPECT_EQ(relief(r, c).Y, y) << "Y of (" << r << ", " << c << ")";
}

}  // namespace

TEST_F(ReliefRenderer, PlacesTheFlatReliefAtScaleOneAsTheWorkedExampleSays) {
  Relief relief = FlatRelief();
  Draw(relief, {600, 250, 1}, false);
  ExpectAt(relief, 43, 43, 600, 250);
  ExpectAt(relief, 2, 43, 395, 250);
  ExpectAt(relief, 43, 2, 518, 332);
  ExpectAt(relief, 2, 2, 313, 332);
  ASSERT_FALSE(calls_.empty());
  EXPECT_EQ(calls_.front().kind, GraphCall::Kind::ClearDevice);
  // Each height is 0, which falls in the lowest band, colour 2.
  for (const GraphCall& line : CallsOf(GraphCall::Kind::Line)) EXPECT_EQ(line.colour, 2);
}

TEST_F(ReliefRenderer, FillsTheFlatReliefGreenAndOutlinesItInColourSixteen) {
  Relief relief = FlatRelief();
  Draw(relief, {600, 250, 1}, true);
  const std::vector<GraphCall> triangles = CallsOf(GraphCall::Kind::FillPoly);
  ASSERT_FALSE(triangles.empty());
  for (const GraphCall& triangle : triangles) {
    EXPECT_EQ(triangle.fill_colour, 2);
    EXPECT_EQ(triangle.colour, 16);
  }
}

TEST_F(ReliefRenderer, DrawsEveryMeshEdgeOfAFullInteriorOnce) {
  Relief relief = HillyRelief();
  Draw(relief, {599, 250, 3}, false);
  // The 42 by 42 interior has 41 * 42 = 1722 edges along the rows, 1722 along the columns and 41 *
  // 41 = 1681 diagonals, 5125 together. An edge to the ring is not drawn, as the ring has no
  // height.
  EXPECT_EQ(CallsOf(GraphCall::Kind::Line).size(), 5125u);
  EXPECT_EQ(CallsOf(GraphCall::Kind::FillPoly).size(), 0u);
  Draw(relief, {599, 250, 3}, true);
  // Each of the 41 * 41 cells between four interior vertices is split along its diagonal into two
  // triangles: 2 * 1681 = 3362.
  EXPECT_EQ(CallsOf(GraphCall::Kind::FillPoly).size(), 3362u);
  EXPECT_EQ(CallsOf(GraphCall::Kind::Line).size(), 0u);
  EXPECT_EQ(CallsOf(GraphCall::Kind::ClearDevice).size(), 1u);
}

TEST_F(ReliefRenderer, StoresTheProjectedPositionOfEveryInteriorVertexWrappedTo16Bits) {
  struct Case {
    Relief relief;
    View view;
  };
  // The later views push coordinates past the 16-bit limits. With origin x -32768 and scale 1,
  // vertex (42, 43) lies at -32773, which wraps to 32763.
  const std::vector<Case> cases = {
      {HillyRelief(), {599, 250, 3}},          {HillyRelief(), {983, 250, 1}},
      {SteepRelief(), {599, 250, 3}},          {SteepRelief(), {-32768, 32767, 1}},
      {HillyRelief(), {32767, -32768, 32767}}, {SteepRelief(), {12345, -321, 20000}},
  };
  // Copies the case, since the cases are const and drawing writes into the relief.
  for (Case c : cases) {
    Draw(c.relief, c.view, false);
    for (int row = 2; row < GridSize; ++row) {
      for (int column = 2; column < GridSize; ++column) {
        const PointType p = Projected(c.relief, c.view, row, column);
        ExpectAt(c.relief, row, column, p.x, p.y);
      }
    }
  }
}

TEST_F(ReliefRenderer, LeavesThePositionsOfTheRingAlone) {
  Relief relief = HillyRelief();
  for (int i = 1; i <= GridSize; ++i) {
    // Marks all four sides with a position that drawing must leave as it is. The corners belong to
    // two sides and simply get the same value twice.
    relief(1, i).X = relief(i, 1).X = relief(GridSize, i).X = relief(i, GridSize).X = -7;
    relief(1, i).Y = relief(i, 1).Y = relief(GridSize, i).Y = relief(i, GridSize).Y = 9;
  }
  Draw(relief, {599, 250, 3}, true);
  for (int i = 1; i <= GridSize; ++i) {
    // Only the first pair needs its type spelled out; the other braces are converted to it.
    for (auto [r, c] : {std::pair{1, i}, {i, 1}, {GridSize, i}, {i, GridSize}}) {
      ExpectAt(relief, r, c, -7, 9);
    }
  }
}

TEST_F(ReliefRenderer, DoublingTheScaleDoublesEveryOffsetFromTheOrigin) {
  Relief relief = HillyRelief();
  Draw(relief, {599, 250, 2}, false);
  // Kept as a copy because the next drawing overwrites the positions in the same relief.
  const Relief single = relief;
  Draw(relief, {599, 250, 4}, false);
  for (int row = 2; row < GridSize; ++row) {
    for (int column = 2; column < GridSize; ++column) {
      // No wrapping is needed: at scale 4 the largest offset is a few thousand, well inside 16
      // bits. An offset of -10 at scale 2 has to become -20 at scale 4.
      ExpectAt(relief, row, column, 599 + 2 * (single(row, column).X - 599),
               250 + 2 * (single(row, column).Y - 250));
    }
  }
}

TEST_F(ReliefRenderer, KeepsTheAnchorAtTheOriginAndLowersTheRestAsTheAnchorRises) {
  // The last anchor, 32766, becomes 32767 when raised, the value of NoHeight, so this also shows
  // that a vertex without a height is still placed and still serves as the anchor.
  for (int16_t anchor : {int16_t{-32768}, int16_t{-500}, int16_t{0}, int16_t{41}, int16_t{32766}}) {
    Relief relief = HillyRelief();
    relief(43, 43).H = anchor;
    Draw(relief, {300, 200, 3}, false);
    const Relief before = relief;
    relief(43, 43).H = Wrap16(anchor + 1);
    Draw(relief, {300, 200, 3}, false);
    ExpectAt(relief, 43, 43, 300, 200);
    for (int row = 2; row < GridSize; ++row) {
      for (int column = 2; column < GridSize; ++column) {
        if (row == 43 && column == 43) continue;
        // One unit more at the anchor adds one scale step, 3, to the y of each other vertex, while
        // x does not depend on height. The y of extreme anchors has wrapped already, so the sum is
        // wrapped too.
        ExpectAt(relief, row, column, before(row, column).X, Wrap16(before(row, column).Y + 3));
      }
    }
  }
}

// Every edge, in drawing order, as the projection places its ends: row, diagonal, column, each
// only when the neighbour has a height.
TEST_F(ReliefRenderer, DrawsTheEdgesInOrderBetweenProjectedVerticesSkippingMissingNeighbours) {
  Relief relief = HillyRelief();
  // Removes one inner vertex, away from the border, so that it has neighbours on all sides.
  relief(20, 20).H = NoHeight;
  for (View view : {View{599, 250, 3}, View{-32000, 31000, 977}}) {
    Draw(relief, view, false);
    std::vector<Corners> expected;
    // Starts at the anchor and runs down the rows inside each column, so the first line goes from
    // (43, 43) to (42, 43).
    for (int c = 43; c >= 2; --c) {
      for (int r = 43; r >= 2; --r) {
        for (auto [nr, nc] : {std::pair{r - 1, c}, {r - 1, c - 1}, {r, c - 1}}) {
          // Only the neighbour is tested. Vertex (20, 20) without a height still starts its own
          // three edges, with 32767 as its height in the projection.
          if (relief(nr, nc).H == NoHeight) continue;
          expected.push_back(
              CornersOf({Projected(relief, view, r, c), Projected(relief, view, nr, nc)}));
        }
      }
    }
    const std::vector<Corners> lines = CornersDrawn(GraphCall::Kind::Line);
    // The three edges lost are those that reach (20, 20) from (21, 20), (21, 21) and (20, 21). The
    // size is asserted before the loop, which then indexes both lists.
    ASSERT_EQ(lines.size(), 5125u - 3u);
    for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], expected[i]) << "line " << i;
  }
}

TEST_F(ReliefRenderer, FillsTheTrianglesInOrderSkippingThoseThatTouchAMissingNeighbour) {
  Relief relief = HillyRelief();
  relief(20, 20).H = NoHeight;
  for (View view : {View{599, 250, 3}, View{-32000, 31000, 977}}) {
    Draw(relief, view, true);
    std::vector<Corners> expected;
    auto at = [&](int r, int c) { return Projected(relief, view, r, c); };
    auto missing = [&](int r, int c) { return relief(r, c).H == NoHeight; };
    for (int c = 43; c >= 2; --c) {
      for (int r = 43; r >= 2; --r) {
        // The two triangles of a cell share the diagonal corner (r - 1, c - 1), and each needs
        // heights at its two neighbours. As with the edges, the starting vertex itself is not
        // tested.
        if (!missing(r - 1, c) && !missing(r - 1, c - 1)) {
          expected.push_back(CornersOf({at(r, c), at(r - 1, c), at(r - 1, c - 1)}));
        }
        if (!missing(r - 1, c - 1) && !missing(r, c - 1)) {
          expected.push_back(CornersOf({at(r, c), at(r - 1, c - 1), at(r, c - 1)}));
        }
      }
    }
    const std::vector<Corners> triangles = CornersDrawn(GraphCall::Kind::FillPoly);
    // Four triangles are lost: one starting at (21, 20), both at (21, 21) and one at (20, 21).
    ASSERT_EQ(triangles.size(), 3362u - 4u);
    for (size_t i = 0; i < triangles.size(); ++i) {
      ASSERT_EQ(triangles[i], expected[i]) << "triangle " << i;
    }
  }
}

TEST_F(ReliefRenderer, ColoursAWireframeEdgeByTheVertexWhenHigherElseByTheNeighbourFromZero) {
  struct Case {
    int16_t vertex;
    int16_t neighbour;
    uint16_t colour;
  };
  // For -40 to -50 the vertex is higher, so -40 counts and gives colour 4. For -50 to -40 the
  // neighbour would count, but not below zero, so 0 gives colour 2.
  for (Case c : {Case{-40, -50, 4}, Case{-50, -40, 2}, Case{70, 10, 14}, Case{10, 70, 14}}) {
    Relief relief = FlatRelief();
    relief(43, 43).H = c.vertex;
    relief(42, 43).H = c.neighbour;
    Draw(relief, {599, 250, 3}, false);
    const std::vector<GraphCall> lines = CallsOf(GraphCall::Kind::Line);
    ASSERT_FALSE(lines.empty());
    // The first line joins (43, 43) to (42, 43), the only two vertices whose heights the case
    // sets.
    EXPECT_EQ(lines.front().colour, c.colour) << c.vertex << " to " << c.neighbour;
  }
}

TEST_F(ReliefRenderer, PassesTheTriangleHeightsToBandColorInCornerOrder) {
  Relief relief = FlatRelief();
  relief(43, 43).H = 50;
  relief(42, 43).H = 10;
  relief(42, 42).H = 100;
  // The first triangle passes 50, 10, 100. With its last two heights swapped, 50 would not exceed
  // 100, v would be 100 and the colour 12 instead of 10.
  Draw(relief, {599, 250, 3}, true);
  const std::vector<GraphCall> triangles = CallsOf(GraphCall::Kind::FillPoly);
  ASSERT_GE(triangles.size(), 2u);
  EXPECT_EQ(triangles[0].fill_colour, 10);  // v = 50: the vertex is above (42, 43)
  EXPECT_EQ(triangles[1].fill_colour, 12);  // v = 100: (42, 42), as (43, 42) is not above it
}

TEST_F(ReliefRenderer, PlacesTheVerticesButDrawsNothingInGreenWhenEveryHeightIsMissing) {
  Relief relief;
  for (ReliefPoint& point : relief.points) point.H = NoHeight;
  Draw(relief, {599, 250, 3}, false);
  EXPECT_EQ(calls_.size(), 1u);
  EXPECT_EQ(CurrentGraphState().colour, 2);
  // Equal heights cancel out, even when they are all NoHeight, so (2, 2) lands where it would on
  // flat ground: (-262, 496).
  ExpectAt(relief, 2, 2, 599 - 3 * (5 * 41 + 2 * 41), 250 + 3 * (2 * 41));
}

TEST_F(ReliefRenderer, BandColorGivesEachBandOfThirtyUnitsItsColourInBothModes) {
  struct Case {
    int16_t v;
    uint16_t colour;
  };
  // The bands follow v / 30 cut towards zero: -29 gives 0 and shares colour 2, while -30 gives -1
  // and colour 4, the same colour as from 120 upwards. The lowest v is -32767, as h1 must exceed
  // the -32768 passed as h2.
  const Case cases[] = {{0, 2},   {29, 2},   {-29, 2}, {30, 10},   {59, 10}, {60, 14},   {89, 14},
                        {90, 12}, {119, 12}, {120, 4}, {32766, 4}, {-30, 4}, {-32767, 4}};
  for (Case c : cases) {
    // h1 above h2 makes v = h1.
    BandColor(false, c.v, -32768, 0, 3);
    EXPECT_EQ(CurrentGraphState().colour, c.colour) << "v = " << c.v;
    BandColor(true, c.v, -32768, 0, 3);
    // With polygons on, the band colour moves to the fill, and the drawing colour becomes the
    // outline colour.
    EXPECT_EQ(CurrentGraphState().colour, 16) << "v = " << c.v;
    EXPECT_EQ(CurrentGraphState().fill_pattern, SolidFill);
    EXPECT_EQ(CurrentGraphState().fill_colour, c.colour) << "v = " << c.v;
  }
}

// The rule is h1 if it is greater than h2, otherwise the larger of h2 and h3. For 10, 5, 100 this
// gives 10 and colour 2, where the true maximum would give colour 12.
TEST_F(ReliefRenderer, BandColorTakesTheFirstHeightWhenItExceedsTheSecondNotTheMaximum) {
  struct Case {
    int16_t h1, h2, h3;
    uint16_t fill;
  };
  const Case cases[] = {
      {10, 5, 100, 2},   // v = h1, although h3 is higher
      {5, 10, 100, 12},  // v = h3
      {5, 100, 40, 12},  // v = h2
      {-40, -50, 0, 4},  // v = h1
      {-50, -40, 0, 2},  // v = h3 = 0
      {30, 30, 30, 10},  // v = h2
  };
  for (Case c : cases) {
    BandColor(true, c.h1, c.h2, c.h3, 1);
    EXPECT_EQ(CurrentGraphState().fill_colour, c.fill) << c.h1 << " " << c.h2 << " " << c.h3;
  }
}

TEST_F(ReliefRenderer, BandColorIgnoresTheScale) {
  for (int16_t scale : {int16_t{-32768}, int16_t{0}, int16_t{1}, int16_t{32767}}) {
    // 65 lies in the band from 60 to 89, colour 14, whatever the scale.
    BandColor(false, 65, 0, 0, scale);
    EXPECT_EQ(CurrentGraphState().colour, 14);
  }
}
