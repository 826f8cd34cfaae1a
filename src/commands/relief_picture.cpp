// The picture is drawn by the program's own renderer on a PC powered on with a host that has no
// window; the first poll after the drawing shows the frame to that host, which keeps it.
#include "commands/relief_picture.h"

#include "host/headless/headless_host.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/pc.h"
#include "render/relief_renderer.h"
#include "render/screens.h"
#include "state/globals.h"

namespace {

void Draw(const Relief& relief, const ReliefView& view) {
  ResetProgramState();
  Scale = view.scale;
  PolygonMode = view.triangles;
  InitRelief();
  OpenEditScreen();
  ResetOrigin();
  TheRelief = relief;
  if (view.view_screen) {
    CloseGraph();
    OpenViewScreen();
    ResetOrigin();
  }
  OriginX = view.origin_x.value_or(OriginX);
  OriginY = view.origin_y.value_or(OriginY);
  DrawRelief(OriginX, OriginY, Scale, PolygonMode, TheRelief);
  KeyPressed();  // a poll, which shows the frame
}

}  // namespace

Picture DrawReliefPicture(const Relief& relief, const ReliefView& view) {
  HeadlessHost host;
  pc::PowerOn(host);
  try {
    Draw(relief, view);
  } catch (...) {
    pc::PowerOff();
    throw;
  }
  pc::PowerOff();
  return {host.Width(), host.Height(), host.Indices(), host.Colours()};
}
