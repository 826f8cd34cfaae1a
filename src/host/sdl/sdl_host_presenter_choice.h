// The choice between the two ways of showing frames in the SDL window.
#pragma once

#include <memory>
#include <string>

#include "host/sdl/sdl_host_presenter.h"

struct SDL_Window;

namespace sdl_host {

// The way that suits the window: SDL's renderer where it draws on graphics hardware or where
// SDL_RENDER_DRIVER asks for one, else the window's surface. nullptr with a reason in error when
// the window can show nothing.
std::unique_ptr<Presenter> OpenPresenter(SDL_Window* window, std::string& error);

}  // namespace sdl_host
