// The program-wide variables. All are zero at the start of a run; the start-up sets the rest.
#pragma once

#include <cstdint>
#include <string>

#include "platform/typed_files.h"
#include "state/relief.h"

// View state and loop flags.
extern int16_t OriginX;
extern int16_t OriginY;
extern int16_t Scale;
extern bool PolygonMode;
extern bool ViewMode;
extern bool RedrawPending;
extern bool QuitRequested;
extern uint8_t LastKey;
extern int16_t GraphDriver;
extern int16_t GraphMode;
extern int16_t GraphStatus;

// The mouse step.
extern uint16_t MouseX;
extern uint16_t MouseY;
extern bool LeftButton;
extern bool RightButton;
extern bool MiddleButton;
extern uint16_t PressX;
extern uint16_t PressY;
extern uint16_t PrevY;
extern int16_t PickRow;
extern int16_t PickColumn;

// The file commands.
extern std::string FileName;
extern TypedFile ReliefFile;

// Sets every variable above, and the relief, back to zero; a variable added above is added here
// too (a test checks it).
void ResetProgramState();
