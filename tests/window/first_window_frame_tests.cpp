// The program's first window under a window manager, on five common screens: with the frame the
// window manager puts around it, the window lies inside the screen and keeps the 4:3 shape, and it
// carries the program's icon (_NET_WM_ICON, 64 x 64) for the window manager's title bar and task
// list.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "window/window_harness.h"
#include "window/window_test.h"

// Xlib's macros (None, Status) after every header that has names of its own for them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The 32-bit items of a window's property, as Xlib gives them (in longs); empty when it is unset.
std::vector<long> CardinalProperty(Display* display, unsigned long window, const char* name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, name, False);
  if (XGetWindowProperty(display, window, property, 0, 1 << 16, False, XA_CARDINAL, &type, &format,
                         &count, &left, &data) != Success ||
      data == nullptr) {
    return {};
  }
  std::vector<long> items;
  if (format == 32) {
    const auto* values = reinterpret_cast<const long*>(data);
    items.assign(values, values + count);
  }
  XFree(data);
  return items;
}

// The window with its frame: left, top, right and bottom edges on the desktop.
struct Framed {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

bool Inside(const Framed& framed, Size desktop) {
  return framed.left >= 0 && framed.top >= 0 && framed.right <= desktop.width &&
         framed.bottom <= desktop.height;
}

class FirstWindowFrame : public WindowTestWithParam<Size> {
 protected:
  // The frame's extents (left, right, top, bottom) as the window manager announced them.
  std::vector<long> FrameExtents() const {
    return CardinalProperty(server_->Connection(), window_->WindowId(), "_NET_FRAME_EXTENTS");
  }

  Framed WithFrame() const {
    const Rect client = window_->WindowOnDesktop();
    const std::vector<long> extents = FrameExtents();
    if (extents.size() != 4)
      return {client.x, client.y, client.x + client.width, client.y + client.height};
    return {client.x - static_cast<int>(extents[0]), client.y - static_cast<int>(extents[2]),
            client.x + client.width + static_cast<int>(extents[1]),
            client.y + client.height + static_cast<int>(extents[3])};
  }
};

TEST_P(FirstWindowFrame, LiesInsideTheScreenWithItsFrameAndCarriesTheIcon) {
  const Size desktop = GetParam();
  ProgramWindow* program =
      Launch(VRCHOVAR_PROGRAM_PATH, {.desktop = desktop, .window_manager = true});
  ASSERT_TRUE(program);
  ASSERT_EQ(FrameExtents().size(), 4u) << "the window manager announced no frame";
  // The window manager carries out the program's move and resize in its own time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Inside(WithFrame(), desktop) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const Framed framed = WithFrame();
  EXPECT_TRUE(Inside(framed, desktop))
      << "with its frame the window spans " << framed.left << "," << framed.top << " to "
      << framed.right << "," << framed.bottom << " of " << desktop;
  const Size size = program->WindowSize();
  EXPECT_EQ(size.width * 3, size.height * 4) << size;

  const std::vector<long> icon =
      CardinalProperty(server_->Connection(), program->WindowId(), "_NET_WM_ICON");
  ASSERT_GE(icon.size(), 2u) << "the window has no icon";
  EXPECT_EQ(icon[0], 64);
  EXPECT_EQ(icon[1], 64);
  EXPECT_EQ(icon.size(), 2u + 64u * 64u);
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstWindowFrame,
                         ::testing::Values(Size{1366, 768}, Size{1600, 900}, Size{1920, 1080},
                                           Size{2560, 1440}, Size{3840, 2160}),
                         [](const ::testing::TestParamInfo<Size>& param_info) {
                           return "Screen" + std::to_string(param_info.param.width) + "x" +
                                  std::to_string(param_info.param.height);
                         });

}  // namespace
