// Shows frames by the CPU straight into the window's surface, for a window whose renderer would
// only emulate graphics hardware in software: the frame, the cursor over it, fitted to the 4:3
// area (frame_scaler), which converts each changed frame row to 32-bit colour once. Only the area
// rows that show frame rows changed since the last present are painted and sent to the display,
// so a blinking text cursor or a moving mouse costs a few rows, not the window; many rows are
// painted by several threads.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "host/frame/frame_copy.h"
#include "host/frame/frame_scaler.h"
#include "host/frame/worker_pool.h"
#include "host/host.h"
#include "host/sdl/sdl_host_presenter.h"

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;

namespace sdl_host {

class SurfacePresenter final : public Presenter {
 public:
  // nullptr when the window has no surface of 32-bit pixels to paint.
  static std::unique_ptr<SurfacePresenter> Open(SDL_Window* window);
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

  // Keeps a copy of the frame, noting the rows that differ from the kept one.
  void Keep(const Frame& frame) override;
  void Present() override;
  void PresentAll() override;

  bool HasFrame() const override { return !kept_.Empty(); }
  Frame KeptFrame() const override { return kept_.AsFrame(); }
  display_area::Size OutputSize() const override;

 private:
  void Paint(SDL_Surface* surface, bool whole, bool new_surface);
  std::vector<SDL_Rect> PaintRows(SDL_Surface* surface, bool& whole, bool new_surface);

  SDL_Window* window_;
  FrameCopy kept_;  // its changes: the frame rows changed since the last present
  // The surface last painted and its size: a resized window's new surface may reuse the address.
  SDL_Surface* painted_surface_ = nullptr;
  display_area::Size painted_size_;
  std::optional<frame_scaler::Scaler> scaler_;
  frame_scaler::Colours colours_{};
  std::vector<int> rows_to_paint_;
  WorkerPool painters_{WorkerPool::UsefulThreads()};
};

}  // namespace sdl_host
