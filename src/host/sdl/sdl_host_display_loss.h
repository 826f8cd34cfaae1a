// A display that goes away under the program: its server ends (a log-out, a crash, a dropped
// remote connection), another client kills the window's connection or destroys the window. The
// display library's own answer is to end the process at once, losing the work in memory. Here the
// program's work is kept first, with no call to the display on the way, then one line says that
// the display was lost and where the work went, and the process ends with exit code 1.
#pragma once

#include <functional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace sdl_host {

// What the program does when its display is lost: keep its work and say in a few words what
// became of it ("relief kept for recovery in ..."). It runs on the thread that found the loss and
// may reach nothing but the file system. Call before the display is opened.
void OnDisplayLoss(std::function<std::string()> keep_work);
// Watches the window's display from now on, where SDL's display system lets the loss be seen.
void WatchDisplayLoss(SDL_Window* window);
// Hands the host's events to the watch: one that says the window is gone ends the process.
void NoteDisplayEvent(const SDL_Event& event);

}  // namespace sdl_host
