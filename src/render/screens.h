// The two graphics screens of the program and the origin it sets for each: Edit mode's 640 x 480
// in 16 colours and View mode's 1024 x 768 in 256 colours.
#pragma once

void OpenEditScreen();
void OpenViewScreen();
// The anchor vertex at 40 pixels from the right edge, at y 250 for its own height.
void ResetOrigin();
