// The host of the commands that run without a window: no input and no mouse, a clock that moves
// only by the waits, and the last frame shown kept as its colour indices and palette.
#pragma once

#include <cstdint>
#include <vector>

#include "host/host.h"

class HeadlessHost final : public Host {
 public:
  void ShowFrame(const Frame& frame) override;
  void WaitEvents(HostInput& input, uint64_t timeout_us) override;
  uint64_t NowMicros() override { return now_us_; }
  uint64_t TimeOfDayMicros() override { return now_us_; }
  uint64_t FrameIntervalMicros() override { return 0; }
  bool PointingDevicePresent() override { return false; }
  void SetTitle(std::string_view) override {}

  // The last frame shown: its size, one colour index a pixel, row by row (empty before any), and
  // the palette the indices name.
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Indices() const { return indices_; }
  const Palette& Colours() const { return palette_; }

 private:
  uint64_t now_us_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> indices_;
  Palette palette_{};
};
