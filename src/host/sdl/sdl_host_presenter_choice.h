// The choice between the two ways of showing frames in the SDL window.
#pragma once

#include <memory>
#include <string>

#include "host/sdl/sdl_host_presenter.h"

struct SDL_Window;

namespace sdl_host {

// Whether SDL's renderer is worth trying at all: a renderer asked for with SDL_RENDER_DRIVER, any
// system but Linux, or a Linux with a GPU's render node. Where there is none, GL could only
// rasterise on the CPU, and loading it just to find that out costs tens of megabytes and of
// milliseconds at every start; the window is then made without GL.
bool RendererWorthTrying();

// The way that suits the window: SDL's renderer where it draws on graphics hardware or where
// SDL_RENDER_DRIVER asks for one, else the window's surface (at once when the renderer is not
// worth trying). nullptr with a reason in error when
// the window can show nothing.
std::unique_ptr<Presenter> OpenPresenter(SDL_Window* window, std::string& error);

}  // namespace sdl_host
