// Opening the graphics screens for the tests.
#include "support/graphics_screens.h"

#include <cstdint>

#include "platform/graph.h"

void OpenEditModeScreen() {
  int16_t driver = Detect;
  int16_t mode = VGAHi;
  InitGraph(driver, mode, "");
}

void OpenViewModeScreen() {
  int16_t driver = InstallUserDriver("svga256", nullptr);
  int16_t mode = 4;
  InitGraph(driver, mode, "");
}
