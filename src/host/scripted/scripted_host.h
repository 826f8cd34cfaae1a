// The host of the tests: a virtual clock, a script of input at virtual times, and every shown
// frame kept. Each wait for input advances the clock a little (an idle wait up to its timeout or
// the next scripted event), and Delay advances it by its length, so whole runs take no real time.
//
// A script is built before the run, each step after the previous one:
//   host.Key(Key::Up).Text("g").MoveMouse(100, 200).Press().MoveMouse(100, 190).Release()
//       .Wait(500).Check([] { ... }).Key(Key::Escape);
// Every step waits `step_gap_ms` after the previous one (Wait adds more). A run whose script has
// ended and that waits for input for `idle_limit_ms` more ends with kScriptEndedExitCode.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

inline constexpr int kScriptEndedExitCode = 125;

struct CapturedFrame {
  int width = 0;
  int height = 0;
  uint64_t time_us = 0;
  std::vector<uint8_t> pixels;  // colour indices, cursor included
  Palette palette{};

  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
  // Writes the frame as a PNG through its palette; false when the file cannot be written.
  bool WritePng(const std::string& path) const;
};

class ScriptedHost final : public Host {
 public:
  struct Options {
    bool pointing_device = true;
    uint64_t frame_interval_us = 0;  // 0: every changed frame is shown at the next poll
    size_t frames_kept = 64;         // the most recent frames are kept
    uint64_t step_gap_ms = 50;
    uint64_t idle_limit_ms = 60'000;
    uint64_t poll_cost_us = 20;  // virtual time each wait for input costs
  };

  ScriptedHost();
  explicit ScriptedHost(Options options);

  // Script steps.
  ScriptedHost& Key(::Key key, Modifiers modifiers = {});
  ScriptedHost& Text(std::string_view utf8);
  ScriptedHost& MoveMouse(int x, int y);  // pixels of the screen shown when the step is due
  ScriptedHost& Press(MouseButton button = MouseButton::Left);
  ScriptedHost& Release(MouseButton button = MouseButton::Left);
  // A press and its release in one batch of input, as a quick tap can reach a program.
  ScriptedHost& Tap(MouseButton button = MouseButton::Left);
  ScriptedHost& Wait(uint64_t milliseconds);
  ScriptedHost& Check(std::function<void()> check);  // runs inside the program at that time
  ScriptedHost& Close();                             // the window's close button
  ScriptedHost& Drop(std::string path);              // a file dropped on the window

  // What the run showed.
  const std::deque<CapturedFrame>& Frames() const { return frames_; }
  const CapturedFrame& LastFrame() const;  // a black 1 x 1 frame when nothing was shown
  uint64_t FramesShown() const { return frames_shown_; }
  bool ScriptEnded() const { return next_step_ == steps_.size(); }

  void ShowFrame(const Frame& frame) override;
  void WaitEvents(HostInput& input, uint64_t timeout_us) override;
  uint64_t NowMicros() override { return now_us_; }
  uint64_t TimeOfDayMicros() override { return now_us_; }
  uint64_t FrameIntervalMicros() override { return options_.frame_interval_us; }
  bool PointingDevicePresent() override { return options_.pointing_device; }
  void SetTitle(std::string_view title) override { titles_.emplace_back(title); }
  // Every title set, in order.
  const std::vector<std::string>& Titles() const { return titles_; }

 private:
  struct Step {
    uint64_t time_us = 0;
    std::function<void(HostInput&)> deliver;
  };
  ScriptedHost& Add(std::function<void(HostInput&)> deliver);
  bool DeliverDueSteps(HostInput& input);

  Options options_;
  std::vector<Step> steps_;
  size_t next_step_ = 0;
  uint64_t script_end_us_ = 0;
  uint64_t now_us_ = 0;
  std::deque<CapturedFrame> frames_;
  uint64_t frames_shown_ = 0;
  std::vector<std::string> titles_;
};
