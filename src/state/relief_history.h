// Undo and redo over the relief, the port's addition to the program: each step keeps the relief
// from before one change (a whole drag, a generation, a turn, a load) and, for a drag of the anchor
// vertex, the shift of the origin that came with it. The newest 200 steps are kept; a new change
// clears the steps that were undone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "state/relief.h"

inline constexpr size_t kHistorySteps = 200;

// TheRelief has just changed from `before`, and OriginY by origin_shift with it; a change that
// left every height and the origin as they were is no step.
void RecordChange(const Relief& before, int16_t origin_shift = 0);
// Puts back the relief from before the newest step, and the origin from before its shift; false
// when there is nothing to undo, and then nothing changes.
bool UndoChange();
// Makes the newest undone step again; false when there is nothing to redo.
bool RedoChange();
// An empty history, at the start of every run.
void ClearHistory();
