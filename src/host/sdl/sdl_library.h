// SDL2 for the window host, reached through a table of its functions that is filled when a window
// is first wanted, so that the commands that open no window never load SDL and the display and
// sound libraries it brings (on Linux it is opened then by its library name; the static Windows
// build fills the table from the linked library). Every file of the SDL host includes SDL through
// this header, whose macros send each SDL call the host makes through the table; a function not
// in the table fails to link. A file that needs SDL_syswm.h includes it before this header.
#pragma once

#include <SDL.h>

#include <string>

#define VRCHOVAR_SDL_FUNCTIONS(X)       \
  X(SDL_CaptureMouse)                   \
  X(SDL_CreateRenderer)                 \
  X(SDL_CreateRGBSurfaceWithFormatFrom) \
  X(SDL_CreateTexture)                  \
  X(SDL_CreateWindow)                   \
  X(SDL_Delay)                          \
  X(SDL_DestroyRenderer)                \
  X(SDL_DestroyTexture)                 \
  X(SDL_DestroyWindow)                  \
  X(SDL_EnableScreenSaver)              \
  X(SDL_EventState)                     \
  X(SDL_FillRect)                       \
  X(SDL_free)                           \
  X(SDL_FreeSurface)                    \
  X(SDL_GetCurrentDisplayMode)          \
  X(SDL_GetCurrentVideoDriver)          \
  X(SDL_GetDisplayUsableBounds)         \
  X(SDL_getenv)                         \
  X(SDL_GetError)                       \
  X(SDL_GetGlobalMouseState)            \
  X(SDL_GetHint)                        \
  X(SDL_GetMouseState)                  \
  X(SDL_GetNumRenderDrivers)            \
  X(SDL_GetNumVideoDrivers)             \
  X(SDL_GetPlatform)                    \
  X(SDL_GetRenderDriverInfo)            \
  X(SDL_GetRendererInfo)                \
  X(SDL_GetRendererOutputSize)          \
  X(SDL_GetTicks)                       \
  X(SDL_GetVideoDriver)                 \
  X(SDL_GetWindowBordersSize)           \
  X(SDL_GetWindowDisplayIndex)          \
  X(SDL_GetWindowFlags)                 \
  X(SDL_GetWindowPosition)              \
  X(SDL_GetWindowSize)                  \
  X(SDL_GetWindowSurface)               \
  X(SDL_GL_GetProcAddress)              \
  X(SDL_HasEvents)                      \
  X(SDL_Init)                           \
  X(SDL_LockSurface)                    \
  X(SDL_LockTexture)                    \
  X(SDL_MapRGB)                         \
  X(SDL_PollEvent)                      \
  X(SDL_PumpEvents)                     \
  X(SDL_Quit)                           \
  X(SDL_RenderClear)                    \
  X(SDL_RenderCopy)                     \
  X(SDL_RenderPresent)                  \
  X(SDL_RenderTargetSupported)          \
  X(SDL_SetHint)                        \
  X(SDL_SetRenderDrawColor)             \
  X(SDL_SetRenderTarget)                \
  X(SDL_SetTextureScaleMode)            \
  X(SDL_SetWindowFullscreen)            \
  X(SDL_SetWindowIcon)                  \
  X(SDL_SetWindowMinimumSize)           \
  X(SDL_SetWindowPosition)              \
  X(SDL_SetWindowSize)                  \
  X(SDL_SetWindowTitle)                 \
  X(SDL_ShowCursor)                     \
  X(SDL_ShowWindow)                     \
  X(SDL_StartTextInput)                 \
  X(SDL_UnlockSurface)                  \
  X(SDL_UnlockTexture)                  \
  X(SDL_UpdateWindowSurface)            \
  X(SDL_UpdateWindowSurfaceRects)       \
  X(SDL_WaitEventTimeout)

// Declared in SDL_syswm.h, which brings the window system's own headers.
struct SDL_SysWMinfo;

namespace sdl_library {

struct Functions {
#define VRCHOVAR_SDL_POINTER(name) decltype(&::name) name = nullptr;
  VRCHOVAR_SDL_FUNCTIONS(VRCHOVAR_SDL_POINTER)
#undef VRCHOVAR_SDL_POINTER
  SDL_bool(SDLCALL* SDL_GetWindowWMInfo)(SDL_Window* window, SDL_SysWMinfo* info) = nullptr;
};

// Loads SDL once; false with the reason in error when it cannot be had. Later calls give the first
// call's answer.
bool Load(std::string& error);

// The table, loaded on first use; Load must not have failed (the host calls it before its first
// SDL call, the tests of the host's parts have SDL linked).
const Functions& Loaded();

}  // namespace sdl_library

// The loader itself names the functions as they are.
#ifndef VRCHOVAR_SDL_LIBRARY_LOADER
#define SDL_CaptureMouse sdl_library::Loaded().SDL_CaptureMouse
#define SDL_CreateRenderer sdl_library::Loaded().SDL_CreateRenderer
#define SDL_CreateRGBSurfaceWithFormatFrom sdl_library::Loaded().SDL_CreateRGBSurfaceWithFormatFrom
#define SDL_CreateTexture sdl_library::Loaded().SDL_CreateTexture
#define SDL_CreateWindow sdl_library::Loaded().SDL_CreateWindow
#define SDL_Delay sdl_library::Loaded().SDL_Delay
#define SDL_DestroyRenderer sdl_library::Loaded().SDL_DestroyRenderer
#define SDL_DestroyTexture sdl_library::Loaded().SDL_DestroyTexture
#define SDL_DestroyWindow sdl_library::Loaded().SDL_DestroyWindow
#define SDL_EnableScreenSaver sdl_library::Loaded().SDL_EnableScreenSaver
#define SDL_EventState sdl_library::Loaded().SDL_EventState
#define SDL_FillRect sdl_library::Loaded().SDL_FillRect
#define SDL_FreeSurface sdl_library::Loaded().SDL_FreeSurface
#define SDL_GL_GetProcAddress sdl_library::Loaded().SDL_GL_GetProcAddress
#define SDL_GetCurrentDisplayMode sdl_library::Loaded().SDL_GetCurrentDisplayMode
#define SDL_GetCurrentVideoDriver sdl_library::Loaded().SDL_GetCurrentVideoDriver
#define SDL_GetDisplayUsableBounds sdl_library::Loaded().SDL_GetDisplayUsableBounds
#define SDL_GetError sdl_library::Loaded().SDL_GetError
#define SDL_GetGlobalMouseState sdl_library::Loaded().SDL_GetGlobalMouseState
#define SDL_GetHint sdl_library::Loaded().SDL_GetHint
#define SDL_GetMouseState sdl_library::Loaded().SDL_GetMouseState
#define SDL_GetNumRenderDrivers sdl_library::Loaded().SDL_GetNumRenderDrivers
#define SDL_GetNumVideoDrivers sdl_library::Loaded().SDL_GetNumVideoDrivers
#define SDL_GetPlatform sdl_library::Loaded().SDL_GetPlatform
#define SDL_GetRenderDriverInfo sdl_library::Loaded().SDL_GetRenderDriverInfo
#define SDL_GetRendererInfo sdl_library::Loaded().SDL_GetRendererInfo
#define SDL_GetRendererOutputSize sdl_library::Loaded().SDL_GetRendererOutputSize
#define SDL_GetTicks sdl_library::Loaded().SDL_GetTicks
#define SDL_GetVideoDriver sdl_library::Loaded().SDL_GetVideoDriver
#define SDL_GetWindowDisplayIndex sdl_library::Loaded().SDL_GetWindowDisplayIndex
#define SDL_GetWindowFlags sdl_library::Loaded().SDL_GetWindowFlags
#define SDL_GetWindowSize sdl_library::Loaded().SDL_GetWindowSize
#define SDL_GetWindowSurface sdl_library::Loaded().SDL_GetWindowSurface
#define SDL_GetWindowWMInfo sdl_library::Loaded().SDL_GetWindowWMInfo
#define SDL_HasEvents sdl_library::Loaded().SDL_HasEvents
#define SDL_Init sdl_library::Loaded().SDL_Init
#define SDL_LockSurface sdl_library::Loaded().SDL_LockSurface
#define SDL_LockTexture sdl_library::Loaded().SDL_LockTexture
#define SDL_MapRGB sdl_library::Loaded().SDL_MapRGB
#define SDL_PollEvent sdl_library::Loaded().SDL_PollEvent
#define SDL_PumpEvents sdl_library::Loaded().SDL_PumpEvents
#define SDL_Quit sdl_library::Loaded().SDL_Quit
#define SDL_RenderClear sdl_library::Loaded().SDL_RenderClear
#define SDL_RenderCopy sdl_library::Loaded().SDL_RenderCopy
#define SDL_RenderPresent sdl_library::Loaded().SDL_RenderPresent
#define SDL_RenderTargetSupported sdl_library::Loaded().SDL_RenderTargetSupported
#define SDL_SetHint sdl_library::Loaded().SDL_SetHint
#define SDL_SetRenderDrawColor sdl_library::Loaded().SDL_SetRenderDrawColor
#define SDL_SetRenderTarget sdl_library::Loaded().SDL_SetRenderTarget
#define SDL_SetTextureScaleMode sdl_library::Loaded().SDL_SetTextureScaleMode
#define SDL_SetWindowFullscreen sdl_library::Loaded().SDL_SetWindowFullscreen
#define SDL_SetWindowMinimumSize sdl_library::Loaded().SDL_SetWindowMinimumSize
#define SDL_SetWindowSize sdl_library::Loaded().SDL_SetWindowSize
#define SDL_SetWindowTitle sdl_library::Loaded().SDL_SetWindowTitle
#define SDL_ShowCursor sdl_library::Loaded().SDL_ShowCursor
#define SDL_ShowWindow sdl_library::Loaded().SDL_ShowWindow
#define SDL_StartTextInput sdl_library::Loaded().SDL_StartTextInput
#define SDL_UnlockSurface sdl_library::Loaded().SDL_UnlockSurface
#define SDL_UnlockTexture sdl_library::Loaded().SDL_UnlockTexture
#define SDL_UpdateWindowSurface sdl_library::Loaded().SDL_UpdateWindowSurface
#define SDL_UpdateWindowSurfaceRects sdl_library::Loaded().SDL_UpdateWindowSurfaceRects
#define SDL_WaitEventTimeout sdl_library::Loaded().SDL_WaitEventTimeout
#define SDL_GetWindowWMInfo sdl_library::Loaded().SDL_GetWindowWMInfo
#define SDL_free sdl_library::Loaded().SDL_free
#define SDL_getenv sdl_library::Loaded().SDL_getenv
#define SDL_GetWindowBordersSize sdl_library::Loaded().SDL_GetWindowBordersSize
#define SDL_GetWindowPosition sdl_library::Loaded().SDL_GetWindowPosition
#define SDL_SetWindowIcon sdl_library::Loaded().SDL_SetWindowIcon
#define SDL_SetWindowPosition sdl_library::Loaded().SDL_SetWindowPosition
#endif
