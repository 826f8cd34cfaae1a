// On Windows the window system never goes away under a running program: a session's end is the
// session end's watch (sdl_host_session_end.h), and a window is not destroyed by other programs.
#include "host/sdl/sdl_host_display_loss.h"

namespace sdl_host {

void OnDisplayLoss(std::function<std::string()> /*keep_work*/) {}

void WatchDisplayLoss(SDL_Window* /*window*/) {}

void NoteDisplayEvent(const SDL_Event& /*event*/) {}

}  // namespace sdl_host
