// The one source of Vrchovar's icon: two hills of the program's height bands, drawn for each size.
#pragma once

#include "rgba_image.h"

RgbaImage DrawIcon(int size);
