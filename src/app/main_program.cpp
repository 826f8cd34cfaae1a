// The main program: the text start-up screen, the start-up of the graphics and the relief, the
// main loop (mouse step, keyboard drain, key tests, redraw) and the switch between Edit mode and
// View mode.
#include "app/main_program.h"

#include <string>

#include "app/file_commands.h"
#include "app/window_title.h"
#include "mouse/mouse.h"
#include "platform/console.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/int16.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/runtime.h"
#include "render/help_overlay.h"
#include "render/relief_renderer.h"
#include "render/screens.h"
#include "render/startup_screen.h"
#include "safeguards/recovery.h"
#include "state/globals.h"
#include "state/relief.h"
#include "state/relief_history.h"
#include "tools/relief_rotation.h"
#include "tools/terrain_generator.h"
#include "tools/vertex_drag.h"

namespace {

// The port's undo and redo keys, outside the original's key table: Ctrl+Z and Ctrl+Y type these
// characters, which the original ignored.
constexpr uint8_t kUndoCharacter = 26;
constexpr uint8_t kRedoCharacter = 25;

// Every end of a run comes here: an unsaved relief is kept for recovery before the PC goes off.
void FinishRun() {
  recovery::KeepIfChanged("quit");
  pc::PowerOff();
}

// From the key that left the start-up screen to the first picture; false when graphics failed.
bool StartUp() {
  RedrawPending = false;
  QuitRequested = false;
  Randomize();
  ClrScr();
  Scale = 3;
  PolygonMode = false;
  ViewMode = false;
  InitRelief();
  StartRecovery();
  StartTitle();
  OpenEditScreen();
  MouseReset(0);
  if (GraphStatus != grOk) return false;
  ResetOrigin();
  DrawRelief(OriginX, OriginY, Scale, PolygonMode, TheRelief);
  MouseShow();
  MouseUseArrow();
  return true;
}

// Enter: the other screen, with the origin recomputed for it; the scale and the relief stay.
void SwitchMode() {
  CloseGraph();
  if (ViewMode) {
    OpenEditScreen();
    MouseReset(0);
    MouseShow();
    MouseUseArrow();
    ResetOrigin();
    ViewMode = false;
  } else {
    OpenViewScreen();
    ResetOrigin();
    ViewMode = true;
  }
  RedrawPending = true;
}

void Pan(int16_t& origin, int direction) {
  origin = Wrap16(origin + 5LL * direction * Scale);
  RedrawPending = true;
}

void ZoomIn() {
  if (!ViewMode) return;
  Scale = Wrap16(Scale + 1);
  RedrawPending = true;
}

void ZoomOut() {
  if (!ViewMode || Scale <= 1) return;
  Scale = Wrap16(Scale - 1);
  RedrawPending = true;
}

void Rotate(char direction) {
  const Relief before = TheRelief;
  RotateRelief(TheRelief, direction);
  RecordChange(before);  // the port's undo history
  RedrawPending = true;
  LastKey = 0;
}

void Generate() {
  const Relief before = TheRelief;
  GenerateRelief(TheRelief);
  RecordChange(before);  // the port's undo history
  RedrawPending = true;
}

// The port's addition: with nothing to undo or redo nothing is drawn.
void TestUndoKeys() {
  if (LastKey == kUndoCharacter && UndoChange()) RedrawPending = true;
  if (LastKey == kRedoCharacter && RedoChange()) RedrawPending = true;
}

// Every matching row acts, top to bottom; only "K", "M", "H" and "P" among the capitals.
void TestKeys() {
  if (LastKey == kEscapeCharacter) QuitRequested = true;
  // "+" and "-" are tested twice and act twice: the program's own behaviour.
  if (LastKey == '+') ZoomIn();
  if (LastKey == '-') ZoomOut();
  if (LastKey == 'K') Pan(OriginX, -1);
  if (LastKey == 'M') Pan(OriginX, +1);
  if (LastKey == 'H') Pan(OriginY, -1);
  if (LastKey == 'P') Pan(OriginY, +1);
  if (LastKey == '+') ZoomIn();
  if (LastKey == '-') ZoomOut();
  if (LastKey == 's') {
    if (!ViewMode) SaveRelief();
    LastKey = 0;
  }
  if (LastKey == 'l') {
    if (!ViewMode) LoadRelief();
    LastKey = 0;
  }
  if (LastKey == kEnterCharacter) SwitchMode();
  if (LastKey == 'h') {
    ShowHelp(ViewMode);
    RedrawPending = true;
  }
  if (LastKey == ',') Rotate('L');
  if (LastKey == '.') Rotate('R');
  if (LastKey == 'g') {
    PolygonMode = !PolygonMode;
    RedrawPending = true;
  }
  if (LastKey == 'r') Generate();
  TestUndoKeys();
}

// Only the last character read survives. An extended key gives 0 and then its second code, so it
// acts as the character of that code (the arrows as "K", "M", "H", "P", Alt+Z as ","): the
// program's own behaviour.
void DrainKeyboard() {
  while (KeyPressed()) LastKey = ReadKey();
}

void RedrawIfPending() {
  if (!RedrawPending) return;
  MouseHide();
  DrawRelief(OriginX, OriginY, Scale, PolygonMode, TheRelief);
  MouseShow();
  RedrawPending = false;
}

void RunMainLoop() {
  do {
    DragVertex();
    DrainKeyboard();
    TestKeys();
    // The port's drop on the window; in View mode it waits, as the load does, for Edit mode.
    if (!ViewMode) LoadDroppedRelief();
    RedrawIfPending();
    ShowTitle();  // the port's window title
    LastKey = 0;
    if (QuitRequested && !ReadyToQuit()) QuitRequested = false;
  } while (!QuitRequested);
}

// A relief file named at the start was asked for by the user, so it opens straight in the editor:
// no start-up screen, and the first frame shown holds that relief (loaded and redrawn before the
// first poll), or the flat relief under the load's failure message.
void RunProgram(const std::string& relief_to_open) {
  if (relief_to_open.empty()) {
    ShowStartupScreen();
    ReadKey();
  }
  if (!StartUp()) return;
  if (!relief_to_open.empty()) {
    LoadNamedRelief(relief_to_open);
    RedrawIfPending();
  }
  RunMainLoop();
  CloseGraph();
}

}  // namespace

int RunVrchovar(Host& host, const std::string& relief_to_open, Language language) {
  pc::PowerOn(host);
  int exit_code = 0;
  try {
    ResetProgramState();
    ClearHistory();
    TextLanguage = language;
    ResetMouseUnit();
    RunProgram(relief_to_open);
  } catch (const ProgramHalt& halt) {
    exit_code = halt.exit_code;
  } catch (...) {
    FinishRun();
    throw;
  }
  FinishRun();
  return exit_code;
}
