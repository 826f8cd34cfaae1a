// Each shown frame is copied at once, cursor included, since the frame's pixels do not stay valid
// after the program draws on.
#include "host/headless/headless_host.h"

#include "host/frame/cursor_overlay.h"

void HeadlessHost::ShowFrame(const Frame& frame) {
  indices_ = ShownPixels(frame);
  palette_ = *frame.palette;
  width_ = frame.width;
  height_ = frame.height;
}

void HeadlessHost::WaitEvents(HostInput& /*input*/, uint64_t timeout_us) {
  now_us_ += timeout_us;
}
