// The emulated PC put together: host input reaches the keyboard buffer and the mouse driver, the
// console and the mouse cursor give the machine its pictures, and a power-on resets every module.
#include "platform/pc.h"

#include <optional>

#include "platform/console.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/file_drop.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/mousedrv.h"
#include "platform/runtime.h"
#include "platform/typed_files.h"
#include "safeguards/recovery.h"

namespace pc {
namespace {

// Stateless adapter between the machine and the platform modules: each override translates or
// forwards its call, and what must be remembered lives in the modules. PowerOn hands the single
// instance to machine::Start, and PowerOff ends the run that began there.
class PcDevices final : public machine::Devices {
 public:
  void KeyDown(Key key, Modifiers modifiers) override {
    // A key without a keystroke gives an empty optional, so nothing enters the buffer.
    if (std::optional<Keystroke> keystroke = keyboard::TranslateKey(key, modifiers)) {
      keyboard::Push(*keystroke);
    }
  }
  void TextTyped(char32_t character) override {
    if (std::optional<Keystroke> keystroke = keyboard::TranslateText(character)) {
      keyboard::Push(*keystroke);
    }
  }
  void PointerMoved(double x, double y) override { mousedrv::SetPointer(x, y); }
  void PointerAtPixel(int x, int y) override { mousedrv::SetPointerPixel(x, y); }
  void ButtonChanged(MouseButton button, bool down) override { mousedrv::SetButton(button, down); }
  void QuitRequested(int exit_code) override { EndRun(exit_code); }
  void FileDropped(const std::string& path) override { file_drop::Drop(path); }
  // Translates as KeyDown does but pushes nothing; 0 stands both for no keystroke and for a
  // keystroke whose character is 0.
  uint8_t KeyCharacter(Key key, Modifiers modifiers) override {
    const std::optional<Keystroke> keystroke = keyboard::TranslateKey(key, modifiers);
    return keystroke ? keystroke->character : 0;
  }

  void RenderTextScreen(uint8_t* pixels, bool cursor_on) override {
    console::Render(pixels, cursor_on);
  }
  CursorOverlay MouseCursor(const machine::Screen& screen) override {
    return mousedrv::Cursor(screen.width, screen.height, screen.colour_mask);
  }
  // Halt must not return, so QuitRequested, which ends here, does not come back to its caller
  // either.
  [[noreturn]] void EndRun(int exit_code) override { Halt(exit_code); }
  bool InputUnread() const override { return mousedrv::ChangesUnreported(); }
};

PcDevices devices;

}  // namespace

void PowerOn(Host& host) {
  machine::Start(host, devices, console::kPixelWidth, console::kPixelHeight);
  keyboard::Reset();
  crt::Reset();
  console::Reset();
  mousedrv::Reset();
  memory::Reset();
  dos::Reset();
  file_drop::Reset();
  runtime::Reset();
  typed_files::Reset();
  // Ends any watch still running before its clock is replaced.
  recovery::StopWatching();
  recovery::UseClock(machine::TimeOfDayMicros);
  ResetGraph();
}

void PowerOff() {
  // The watch ends before the files close, and recovery gives up the machine's clock before the
  // machine stops, so it holds no clock of a stopped machine.
  recovery::StopWatching();
  typed_files::CloseAll();
  recovery::UseClock(nullptr);
  machine::Stop();
}

}  // namespace pc
