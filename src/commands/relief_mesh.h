// The relief's interior as a Wavefront OBJ mesh in the renderer's triangles: a vertex for each of
// the 42 x 42 interior points and the two triangles of each cell between them, split along the
// same diagonal as the filled picture. Cells touching a point without a height are left out, as
// the renderer leaves them out.
#pragma once

#include <string>

#include "state/relief.h"

std::string ReliefMeshObj(const Relief& relief);
