// Opening a screen goes through InitGraph with the driver and mode of each, and keeps the result
// for the start-up's check.
#include "render/screens.h"

#include <cstdint>

#include "platform/graph.h"
#include "platform/int16.h"
#include "state/globals.h"
#include "state/relief.h"

namespace {

constexpr int16_t kEditMode = 2;
constexpr int16_t kViewMode = 4;

}  // namespace

void OpenEditScreen() {
  GraphDriver = Detect;
  GraphMode = kEditMode;
  InitGraph(GraphDriver, GraphMode, " ");
  GraphStatus = GraphResult();
}

void OpenViewScreen() {
  GraphDriver = InstallUserDriver("svga256", nullptr);
  GraphMode = kViewMode;
  InitGraph(GraphDriver, GraphMode, "");
  GraphStatus = GraphResult();
}

void ResetOrigin() {
  OriginX = Wrap16(GetMaxX() - 40);
  OriginY = Wrap16(250 - static_cast<long long>(TheRelief(AnchorRow, AnchorColumn).H) * Scale);
}
