// The program's two graphics screens opened for a test as the program opens them: Edit mode's
// 640 x 480 x 16 through Detect, View mode's 1024 x 768 x 256 through the "svga256" user driver.
// GraphResult is left for the test to read.
#pragma once

void OpenEditModeScreen();
void OpenViewModeScreen();
