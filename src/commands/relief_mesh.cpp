// Vertices lie on a grid of 5 units, the picture's step from row to row, with heights in relief
// units upward (y); x runs along the columns and z along the rows. OBJ counts vertices from 1.
#include "commands/relief_mesh.h"

#include <initializer_list>

namespace {

constexpr int kGridStep = 5;
constexpr int kInteriorSize = LastInterior - FirstInterior + 1;

int VertexNumber(int row, int column) {
  return (row - FirstInterior) * kInteriorSize + (column - FirstInterior) + 1;
}

// Appends " value" for each value, then the end of the line.
void AppendLine(std::string& obj, char kind, std::initializer_list<int> values) {
  obj += kind;
  for (int value : values) {
    obj += ' ';
    obj += std::to_string(value);
  }
  obj += '\n';
}

void AddTriangle(std::string& obj, const Relief& relief, const int (&corners)[3][2]) {
  for (const auto& corner : corners) {
    if (relief(corner[0], corner[1]).H == NoHeight) return;
  }
  AppendLine(
      obj, 'f',
      {VertexNumber(corners[0][0], corners[0][1]), VertexNumber(corners[1][0], corners[1][1]),
       VertexNumber(corners[2][0], corners[2][1])});
}

}  // namespace

std::string ReliefMeshObj(const Relief& relief) {
  std::string obj = "# Vrchovar relief: the interior, 42 x 42 points 5 units apart\n";
  for (int row = FirstInterior; row <= LastInterior; ++row) {
    for (int column = FirstInterior; column <= LastInterior; ++column) {
      AppendLine(obj, 'v',
                 {(column - FirstInterior) * kGridStep, relief(row, column).H,
                  (row - FirstInterior) * kGridStep});
    }
  }
  // Each cell from its corner (r, c) toward the ring, as the renderer draws it.
  for (int row = FirstInterior + 1; row <= LastInterior; ++row) {
    for (int column = FirstInterior + 1; column <= LastInterior; ++column) {
      AddTriangle(obj, relief, {{row, column}, {row - 1, column}, {row - 1, column - 1}});
      AddTriangle(obj, relief, {{row, column}, {row - 1, column - 1}, {row, column - 1}});
    }
  }
  return obj;
}
