// The random terrain generator: four sine waves, noise and an offset.
#pragma once

#include "app/relief.h"

void GenerateRelief(Relief& relief);
