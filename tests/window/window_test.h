// The fixture of the real-window tests: the test's own X server, a window manager when the test
// asks for one, and the program (or the probe) launched on them, all ended when the test ends.
// Launch is the first step of a test: it gives the window, or nullptr after a test failure when
// any of them could not be had.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "window/window_harness.h"

struct LaunchOptions {
  Size desktop = kDefaultDesktop;
  bool window_manager = false;
  // An XKB layout such as "de" set on the server before the launch; empty keeps the server's.
  const char* keyboard_layout = "";
  ErrorStream error_stream = ErrorStream::Open;
};

template <typename Base>
class WindowTestOf : public Base {
 protected:
  ProgramWindow* Launch(const std::string& program_path, const LaunchOptions& options = {}) {
    server_ = StartXServer(options.desktop);
    if (!server_) return nullptr;
    if (options.window_manager) {
      window_manager_ = StartWindowManager(*server_);
      if (!window_manager_) return nullptr;
    }
    std::string error;
    if (*options.keyboard_layout != '\0' &&
        !server_->SetKeyboardLayout(options.keyboard_layout, error)) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    window_ = LaunchProgram(*server_, program_path, options.error_stream);
    return window_.get();
  }

  // Declared in the order they start, so that they end the other way round.
  std::unique_ptr<XServer> server_;
  std::unique_ptr<WindowManager> window_manager_;
  std::unique_ptr<ProgramWindow> window_;
};

using WindowTest = WindowTestOf<::testing::Test>;
template <typename Param>
using WindowTestWithParam = WindowTestOf<::testing::TestWithParam<Param>>;
