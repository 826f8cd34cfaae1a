// The scripted host of the tests: a virtual clock and a script of input steps at virtual times.
#include "host/scripted/scripted_host.h"

#include <algorithm>

#include "host/frame/cursor_overlay.h"
#include "host/frame/png_writer.h"
#include "host/input/utf8.h"

// Builds a test script and plays it back against a clock that only the waits move here. The step
// methods wrap their input in a closure and queue it through Add, which stamps it with its due
// time. WaitEvents then advances now_us_ and runs what has come due, and ShowFrame stamps its
// captures with that same clock.
bool CapturedFrame::WritePng(const std::string& path) const {
  Frame frame{width, height, pixels.data(), &palette};
  return WritePalettedPng(path, frame);
}

ScriptedHost::ScriptedHost() : ScriptedHost(Options{}) {}

ScriptedHost::ScriptedHost(Options options) : options_(options) {}

ScriptedHost& ScriptedHost::Add(std::function<void(HostInput&)> deliver) {
  // The gap comes before the step: with the default 50 ms, Key, Wait(500) and Check give a key at
  // 50 ms and a check at 600 ms. Due times never decrease, so delivery can stop at the first step
  // not yet due.
  script_end_us_ += options_.step_gap_ms * 1000;
  steps_.push_back({script_end_us_, std::move(deliver)});
  return *this;
}

ScriptedHost& ScriptedHost::Key(::Key key, Modifiers modifiers) {
  return Add([key, modifiers](HostInput& input) { input.KeyDown(key, modifiers); });
}

ScriptedHost& ScriptedHost::Text(std::string_view utf8) {
  // Decoded now, so the closure owns its characters and the viewed text need not outlive this
  // call.
  std::u32string characters = DecodeUtf8(utf8);
  return Add([characters](HostInput& input) {
    for (char32_t character : characters) input.TextTyped(character);
  });
}

ScriptedHost& ScriptedHost::MoveMouse(int x, int y) {
  return Add([x, y](HostInput& input) { input.PointerAtPixel(x, y); });
}

ScriptedHost& ScriptedHost::Press(MouseButton button) {
  return Add([button](HostInput& input) { input.ButtonChanged(button, true); });
}

ScriptedHost& ScriptedHost::Release(MouseButton button) {
  return Add([button](HostInput& input) { input.ButtonChanged(button, false); });
}

ScriptedHost& ScriptedHost::Tap(MouseButton button) {
  return Add([button](HostInput& input) {
    input.ButtonChanged(button, true);
    input.ButtonChanged(button, false);
  });
}

ScriptedHost& ScriptedHost::Wait(uint64_t milliseconds) {
  script_end_us_ += milliseconds * 1000;
  return *this;
}

ScriptedHost& ScriptedHost::Check(std::function<void()> check) {
  return Add([check = std::move(check)](HostInput&) { check(); });
}

ScriptedHost& ScriptedHost::Drop(std::string path) {
  return Add([path = std::move(path)](HostInput& input) { input.FileDropped(path); });
}

ScriptedHost& ScriptedHost::Close() {
  return Add([](HostInput& input) { input.QuitRequested(0); });
}

const CapturedFrame& ScriptedHost::LastFrame() const {
  static const CapturedFrame kBlack{1, 1, 0, {0}, {}};
  return frames_.empty() ? kBlack : frames_.back();
}

void ScriptedHost::ShowFrame(const Frame& frame) {
  ++frames_shown_;
  // Must precede the size test below, which with a limit of 0 would pop from an empty deque.
  if (options_.frames_kept == 0) return;
  if (frames_.size() == options_.frames_kept) frames_.pop_front();
  CapturedFrame& captured = frames_.emplace_back();
  captured.width = frame.width;
  captured.height = frame.height;
  captured.time_us = now_us_;
  captured.pixels = ShownPixels(frame);
  captured.palette = *frame.palette;
}

bool ScriptedHost::DeliverDueSteps(HostInput& input) {
  bool delivered = false;
  while (next_step_ < steps_.size() && steps_[next_step_].time_us <= now_us_) {
    // The step is consumed before it runs, so a check that ends the program does not run twice.
    Step& step = steps_[next_step_++];
    step.deliver(input);
    delivered = true;
  }
  return delivered;
}

void ScriptedHost::WaitEvents(HostInput& input, uint64_t timeout_us) {
  // Charged even for a zero timeout, so a program that only polls still reaches its next step.
  now_us_ += options_.poll_cost_us;
  if (DeliverDueSteps(input)) return;
  uint64_t wake_us = now_us_ + timeout_us;
  if (next_step_ < steps_.size()) {
    // A step at 50,000 us cuts short a 100,000 us wait begun at 20 us, and the last call here
    // delivers it.
    wake_us = std::min(wake_us, steps_[next_step_].time_us);
  } else if (now_us_ >= script_end_us_ + options_.idle_limit_ms * 1000) {
    // Counted from script_end_us_, so a trailing Wait postpones this exit too.
    input.QuitRequested(kScriptEndedExitCode);
    return;
  }
  now_us_ = std::max(now_us_, wake_us);
  DeliverDueSteps(input);
}
