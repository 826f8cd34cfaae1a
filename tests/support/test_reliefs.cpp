// Reliefs for the tests.
#include "support/test_reliefs.h"

// Sets only H, at 1-based rows and columns; X and Y stay as a default-constructed Relief has them.
Relief FlatRelief() {
  Relief relief;
  for (int row = 1; row <= GridSize; ++row) {
    for (int column = 1; column <= GridSize; ++column) {
      const bool ring = row == 1 || row == GridSize || column == 1 || column == GridSize;
      relief(row, column).H = ring ? NoHeight : 0;
    }
  }
  return relief;
}
