// Undo and redo over the relief, the port's addition: two stacks of whole reliefs. Undoing a step
// puts the relief in memory on the redo stack and the step's relief in its place; redoing is the
// same the other way. The origin moves back and forth by a drag's shift only, so the panning done
// since stays as it is.
#include "state/relief_history.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/int16.h"
#include "state/globals.h"

namespace {

struct Step {
  Relief relief;
  int16_t origin_shift = 0;
};

std::deque<Step> undo_steps;  // the newest at the back
std::vector<Step> redo_steps;

bool SameHeights(const Relief& a, const Relief& b) {
  return std::equal(a.points.begin(), a.points.end(), b.points.begin(),
                    [](const ReliefPoint& p, const ReliefPoint& q) { return p.H == q.H; });
}

// Moves the newest step of `from` onto `to`, with the relief in memory in its place, and puts the
// step's relief in memory; the origin moves by the shift times direction.
bool Swap(auto& from, auto& to, int direction) {
  if (from.empty()) return false;
  Step step = std::move(from.back());
  from.pop_back();
  to.push_back({TheRelief, step.origin_shift});
  TheRelief = step.relief;
  OriginY = Wrap16(OriginY + direction * step.origin_shift);
  return true;
}

}  // namespace

void RecordChange(const Relief& before, int16_t origin_shift) {
  if (origin_shift == 0 && SameHeights(before, TheRelief)) return;
  undo_steps.push_back({before, origin_shift});
  if (undo_steps.size() > kHistorySteps) undo_steps.pop_front();
  redo_steps.clear();
}

bool UndoChange() {
  return Swap(undo_steps, redo_steps, -1);
}

bool RedoChange() {
  return Swap(redo_steps, undo_steps, +1);
}

void ClearHistory() {
  undo_steps.clear();
  redo_steps.clear();
}
