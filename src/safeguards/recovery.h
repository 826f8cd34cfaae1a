// The recovery folder, a safety net the user never sees until it is needed: the work in memory is
// kept there whenever it would otherwise be lost (the end of a run, a load over it), and so are
// the old bytes of a file that a save replaces. The folder is $XDG_STATE_HOME/vrchovar/recovery/
// (by default ~/.local/state/vrchovar/recovery/; on Windows %LOCALAPPDATA%\Vrchovar\recovery\);
// when that cannot take a file, a private fallback does ($XDG_RUNTIME_DIR/vrchovar/recovery/, then
// one under the system's temporary folder). Its files are named by the time (UTC) and the
// occasion, "2026-12-24T10-15-02-quit.rds", and it keeps the newest 200 of them by their own
// times. Every write is atomic, and one line on standard error says where something was kept or
// why it could not be.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace recovery {

inline constexpr size_t kKeptFiles = 200;

// Bytes of the work in memory, made on demand.
using ImageSource = std::function<std::vector<uint8_t>()>;

// What became of bytes to keep.
struct Kept {
  bool needed = true;  // false when there was nothing to keep (the work was safe already)
  int error = 0;       // why no place took them (the last place's host error); 0 when kept
  std::string path;    // the file they went to
};

// From now on the work in memory is what image gives, its file image; content gives what tells
// one piece of work from another (the image less what only a redraw changes). The work as it is
// now counts as safe.
void Watch(ImageSource image, ImageSource content);
// The work in memory is now in a file as it is (just saved or loaded).
void MarkSafe();
// Keeps the work in memory when its content differs from what was last safe or kept; the occasion
// ("quit", "before-load") goes into the name. Nothing is needed when nothing is watched.
Kept KeepIfChanged(std::string_view occasion);
// For a forced end of the program from another thread, while the program's own thread may be
// stuck (a display that no longer answers): KeepIfChanged("quit"). Not for a signal handler.
void KeepBeforeForcedEnd();
// KeepIfChanged("quit") without the line on standard error, for an end that says it all in one
// line of its own (the display lost). It makes no call but to the file system.
Kept KeepQuietlyBeforeEnd();
// The file image of the work in memory when its content differs from what was last safe or kept,
// else nothing: for a host that keeps the work itself when it must go at once (a page being left).
std::optional<std::vector<uint8_t>> ChangedImage();
// Ends the watch, at the end of a run.
void StopWatching();
// The clock the names' times come from: a run's host clock (microseconds since 1970, UTC), or the
// system's when nullptr (typed files used outside a run).
void UseClock(uint64_t (*time_of_day_micros)());

// Keeps these bytes under the occasion, with this extension.
Kept Keep(std::span<const uint8_t> bytes, std::string_view occasion,
          std::string_view extension = ".rds");
// Keeps a file of unknown origin under its own name, outside the count of the newest 200, so
// that it is never removed; without the line on standard error.
Kept KeepMoved(std::span<const uint8_t> bytes, std::string_view name);
// The folder the files go to while it can take them; "" when no home folder is known.
std::string Folder();
// The folders tried, best first: Folder() and the fallbacks.
std::vector<std::string> Places();

}  // namespace recovery
