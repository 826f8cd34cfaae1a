// The recovery folder, a safety net the user never sees until it is needed: the work in memory is
// kept there whenever it would otherwise be lost (the end of a run, a load over it), and so are
// the old bytes of a file that a save replaces. The folder is $XDG_STATE_HOME/vrchovar/recovery/
// (by default ~/.local/state/vrchovar/recovery/); its files are named by the time (UTC) and the
// occasion, "2026-12-24T10-15-02-quit.rds", and it keeps the newest 200 of them. Every write is
// atomic; a failure to keep something is one line on standard error and never stops the program,
// and one line on standard error says where something was kept.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace recovery {

inline constexpr size_t kKeptFiles = 200;

// Bytes of the work in memory, made on demand.
using ImageSource = std::function<std::vector<uint8_t>()>;

// From now on the work in memory is what image gives, its file image; content gives what tells
// one piece of work from another (the image less what only a redraw changes). The work as it is
// now counts as safe.
void Watch(ImageSource image, ImageSource content);
// The work in memory is now in a file as it is (just saved or loaded).
void MarkSafe();
// Keeps the work in memory when its content differs from what was last safe or kept; the occasion
// ("quit", "before-load") goes into the name. Nothing happens when nothing is watched.
void KeepIfChanged(std::string_view occasion);
// For a forced end of the program from another thread, while the program's own thread may be
// stuck (a display that no longer answers): KeepIfChanged("quit"). Not for a signal handler.
void KeepBeforeForcedEnd();
// Ends the watch, at the end of a run.
void StopWatching();
// The clock the names' times come from: a run's host clock (microseconds since 1970, UTC), or the
// system's when nullptr (typed files used outside a run).
void UseClock(uint64_t (*time_of_day_micros)());

// Keeps these bytes under the occasion; false when they could not be kept.
bool Keep(std::span<const uint8_t> bytes, std::string_view occasion);
// The folder the files go to; "" when no home folder is known.
std::string Folder();

}  // namespace recovery
