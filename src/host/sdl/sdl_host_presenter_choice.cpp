// The choice between the two ways of showing frames. A GL driver that rasterises on the CPU (as
// under a virtual display or in a virtual machine) spends far more there, on every present, than
// the window-surface way, which also redraws only the rows that changed.
#include "host/sdl/sdl_host_presenter_choice.h"

#include <SDL_opengl.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "host/sdl/sdl_host_renderer_presenter.h"
#include "host/sdl/sdl_host_surface_presenter.h"
#include "host/sdl/sdl_library.h"

namespace sdl_host {
namespace {

// How GL drivers that rasterise on the CPU name themselves.
constexpr std::array<const char*, 6> kSoftwareGlRenderers = {
    "llvmpipe", "softpipe", "Software Rasterizer", "SWR", "GDI Generic", "Apple Software Renderer"};

bool RasterisesOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  // The renderer's GL context is the current one.
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return false;
  const auto* name = reinterpret_cast<const char*>(get_string(GL_RENDERER));
  if (!name) return false;
  for (const char* software : kSoftwareGlRenderers) {
    if (std::strstr(name, software) != nullptr) return true;
  }
  return false;
}

bool RendererAsked() {
  return SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
}

// A DRM render node: what every Linux GPU driver offers to unprivileged programs.
bool HasGpuRenderNode() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

}  // namespace

bool RendererWorthTrying() {
  return RendererAsked() || std::string_view(SDL_GetPlatform()) != "Linux" || HasGpuRenderNode();
}

std::unique_ptr<Presenter> OpenPresenter(SDL_Window* window, std::string& error) {
  const bool renderer_asked = RendererAsked();
  if (RendererWorthTrying()) {
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
      if (renderer_asked || !RasterisesOnTheCpu(renderer)) {
        return std::make_unique<RendererPresenter>(renderer);
      }
      SDL_DestroyRenderer(renderer);
    }
  }
  if (!renderer_asked) {
    if (std::unique_ptr<SurfacePresenter> surface = SurfacePresenter::Open(window)) return surface;
  }
  if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
    return std::make_unique<RendererPresenter>(renderer);
  }
  error = SDL_GetError();
  return nullptr;
}

}  // namespace sdl_host
