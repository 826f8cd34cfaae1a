// Vertex picking and height dragging: the mouse step of every pass of the main loop.
#pragma once

#include <cstdint>

#include "state/relief.h"

void PickVertex(uint16_t x, uint16_t y, const Relief& relief, int16_t& row, int16_t& column);
void DragVertex();
