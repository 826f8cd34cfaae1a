// Each shown frame goes through its palette into RGB at once, since the frame's pixels do not stay
// valid after the program draws on.
#include "host/headless/headless_host.h"

#include <cstddef>

#include "host/frame/cursor_overlay.h"

void HeadlessHost::ShowFrame(const Frame& frame) {
  const std::vector<uint8_t> shown = ShownPixels(frame);
  width_ = frame.width;
  height_ = frame.height;
  rgb_.resize(shown.size() * 3);
  for (size_t i = 0; i < shown.size(); ++i) {
    const uint32_t argb = (*frame.palette)[shown[i]];
    rgb_[3 * i] = static_cast<uint8_t>(argb >> 16);
    rgb_[3 * i + 1] = static_cast<uint8_t>(argb >> 8);
    rgb_[3 * i + 2] = static_cast<uint8_t>(argb);
  }
}

void HeadlessHost::WaitEvents(HostInput& /*input*/, uint64_t timeout_us) {
  now_us_ += timeout_us;
}
