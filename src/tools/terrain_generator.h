// The random terrain generator: four sine waves, noise and an offset.
#pragma once

#include "state/relief.h"

void GenerateRelief(Relief& relief);
