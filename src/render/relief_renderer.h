// The relief renderer: the whole relief in the fixed oblique projection, as a wireframe or as
// filled triangles coloured by height band. It stores where every interior point was drawn.
#pragma once

#include <cstdint>

#include "state/relief.h"

void DrawRelief(int16_t originX, int16_t originY, int16_t scale, bool polygonMode, Relief& relief);
void BandColor(bool polygonMode, int16_t h1, int16_t h2, int16_t h3, int16_t scale);
