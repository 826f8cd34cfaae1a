// Turning the relief a quarter turn: "L" counterclockwise, any other direction clockwise.
#pragma once

#include "app/relief.h"

void RotateRelief(Relief& relief, char direction);
