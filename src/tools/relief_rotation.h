// Turning the relief a quarter turn: "L" counterclockwise, any other direction clockwise.
#pragma once

#include "state/relief.h"

void RotateRelief(Relief& relief, char direction);
