// The program-wide variables, and their reset to zero at the start of every run.
#include "state/globals.h"

int16_t OriginX = 0;
int16_t OriginY = 0;
int16_t Scale = 0;
bool PolygonMode = false;
bool ViewMode = false;
bool RedrawPending = false;
bool QuitRequested = false;
uint8_t LastKey = 0;
int16_t GraphDriver = 0;
int16_t GraphMode = 0;
int16_t GraphStatus = 0;

uint16_t MouseX = 0;
uint16_t MouseY = 0;
bool LeftButton = false;
bool RightButton = false;
bool MiddleButton = false;
uint16_t PressX = 0;
uint16_t PressY = 0;
// DragVertex copies MouseY here before each new reading, so PrevY minus MouseY is the upward
// movement.
uint16_t PrevY = 0;
// Zero means no vertex is picked, since interior rows and columns start at 2.
int16_t PickRow = 0;
int16_t PickColumn = 0;

std::string FileName;
TypedFile ReliefFile;

// Repeats the initial values above, so a new variable needs a line in both places. The relief's
// ring gets H 0 here, not NoHeight, which InitRelief sets.
void ResetProgramState() {
  TheRelief = Relief{};
  OriginX = 0;
  OriginY = 0;
  Scale = 0;
  PolygonMode = false;
  ViewMode = false;
  RedrawPending = false;
  QuitRequested = false;
  LastKey = 0;
  GraphDriver = 0;
  GraphMode = 0;
  GraphStatus = 0;
  MouseX = 0;
  MouseY = 0;
  LeftButton = false;
  RightButton = false;
  MiddleButton = false;
  PressX = 0;
  PressY = 0;
  PrevY = 0;
  PickRow = 0;
  PickColumn = 0;
  FileName.clear();
  ReliefFile = TypedFile{};
}
