// The picture is drawn by the program's own renderer on a PC powered on with a host that has no
// window; the first poll after the drawing shows the frame to that host, which keeps it. A fitted
// picture is measured first: every offset of the projection is the scale times a whole number of
// units, so the points drawn at scale 1 from the origin (0, 0) give the extent at every scale.
#include "commands/relief_picture.h"

#include <algorithm>
#include <climits>

#include "host/headless/headless_host.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/pc.h"
#include "render/relief_renderer.h"
#include "render/screens.h"
#include "state/globals.h"

namespace {

// Where the relief lies on the screen, its first and last pixel on each axis.
struct Box {
  int left = INT_MAX;
  int top = INT_MAX;
  int right = INT_MIN;
  int bottom = INT_MIN;

  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

// The interior points as the last drawing placed them; lines and triangles run between them.
Box DrawnBox(const Relief& relief) {
  Box box;
  for (int row = FirstInterior; row <= LastInterior; ++row) {
    for (int column = FirstInterior; column <= LastInterior; ++column) {
      const ReliefPoint& point = relief(row, column);
      box.left = std::min<int>(box.left, point.X);
      box.right = std::max<int>(box.right, point.X);
      box.top = std::min<int>(box.top, point.Y);
      box.bottom = std::max<int>(box.bottom, point.Y);
    }
  }
  return box;
}

void OpenScreen(const Relief& relief, const ReliefView& view) {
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
}

// The largest scale up to the one asked for at which the relief fits the screen (1 when none
// does), and the origin that centres it there; the box it then covers.
Box PlaceFitted(int16_t asked_scale) {
  DrawRelief(0, 0, 1, PolygonMode, TheRelief);
  const Box unit = DrawnBox(TheRelief);
  const int screen_width = GetMaxX() + 1;
  const int screen_height = GetMaxY() + 1;
  int scale = asked_scale;
  if (unit.Width() > 1) scale = std::min(scale, (screen_width - 1) / (unit.Width() - 1));
  if (unit.Height() > 1) scale = std::min(scale, (screen_height - 1) / (unit.Height() - 1));
  Scale = static_cast<int16_t>(std::max(scale, 1));
  const Box scaled{unit.left * Scale, unit.top * Scale, unit.right * Scale, unit.bottom * Scale};
  OriginX = static_cast<int16_t>((screen_width - scaled.Width()) / 2 - scaled.left);
  OriginY = static_cast<int16_t>(std::max(0, (screen_height - scaled.Height()) / 2) - scaled.top);
  return {scaled.left + OriginX, scaled.top + OriginY, scaled.right + OriginX,
          scaled.bottom + OriginY};
}

// Draws the picture and shows it to the host; the part of the screen the picture keeps.
Box Draw(const Relief& relief, const ReliefView& view) {
  OpenScreen(relief, view);
  Box kept{0, 0, GetMaxX(), GetMaxY()};
  if (view.fit) {
    const Box fitted = PlaceFitted(Scale);
    kept = {std::max(kept.left, fitted.left), std::max(kept.top, fitted.top),
            std::min(kept.right, fitted.right), std::min(kept.bottom, fitted.bottom)};
  } else {
    OriginX = view.origin_x.value_or(OriginX);
    OriginY = view.origin_y.value_or(OriginY);
  }
  DrawRelief(OriginX, OriginY, Scale, PolygonMode, TheRelief);
  KeyPressed();  // a poll, which shows the frame
  return kept;
}

// The frame shown, or the part of it the picture keeps.
Picture Cropped(const HeadlessHost& host, const Box& kept) {
  if (kept.Width() == host.Width() && kept.Height() == host.Height()) {
    return {host.Width(), host.Height(), host.Indices(), host.Colours()};
  }
  Picture picture{kept.Width(), kept.Height(), {}, host.Colours()};
  for (int y = kept.top; y <= kept.bottom; ++y) {
    const auto row = host.Indices().begin() + static_cast<ptrdiff_t>(y) * host.Width() + kept.left;
    picture.indices.insert(picture.indices.end(), row, row + kept.Width());
  }
  return picture;
}

}  // namespace

Picture DrawReliefPicture(const Relief& relief, const ReliefView& view) {
  HeadlessHost host;
  pc::PowerOn(host);
  Box kept;
  try {
    kept = Draw(relief, view);
  } catch (...) {
    pc::PowerOff();
    throw;
  }
  pc::PowerOff();
  return Cropped(host, kept);
}
