// The help overlay: the key list in a growing grey box over the picture, until a key is pressed.
#pragma once

void ShowHelp(bool viewMode);
