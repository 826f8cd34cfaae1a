// Reliefs that several tests start from.
#pragma once

#include "state/relief.h"

// The start-up relief: 0 inside a ring of NoHeight.
Relief FlatRelief();
