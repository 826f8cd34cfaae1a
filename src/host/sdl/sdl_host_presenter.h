// How the SDL window shows frames: every screen fills the same 4:3 area in the middle of the
// window, enlarged by whole pixels and then fitted smoothly. Two ways do it: SDL's renderer on the
// graphics hardware (sdl_host_renderer_presenter), and the CPU straight into the window's surface,
// redrawing only the rows that changed (sdl_host_surface_presenter), where the renderer would
// only emulate the hardware in software.
#pragma once

#include "host/frame/display_area.h"
#include "host/host.h"

namespace sdl_host {

class Presenter {
 public:
  virtual ~Presenter() = default;

  // Keeps the frame to show at the next Present. Its pixels are read until the next Keep.
  virtual void Keep(const Frame& frame) = 0;
  // Shows the kept frame, fitted to the window as it is now: what changed since the last present.
  virtual void Present() = 0;
  // Shows the whole window again: after it was exposed, resized or restored.
  virtual void PresentAll() = 0;
  // The renderer lost its textures: they are made again at the next present.
  virtual void ForgetTextures() {}

  virtual bool HasFrame() const = 0;
  // The kept frame with its cursor, for a screenshot.
  virtual Frame KeptFrame() const = 0;
  // The size of what the window shows, in pixels.
  virtual display_area::Size OutputSize() const = 0;
  // The 4:3 area in output pixels.
  display_area::Rect Area() const {
    const display_area::Size output = OutputSize();
    return display_area::Fit(output.width, output.height);
  }
};

}  // namespace sdl_host
