// The window-surface way of showing frames: a copy of the frame kept row by row, and the area
// rows painted by the CPU where frame rows changed.
#include "host/sdl/sdl_host_surface_presenter.h"

#include <algorithm>

#include "host/sdl/sdl_library.h"

namespace sdl_host {
namespace {

frame_scaler::Colours SurfaceColours(const SDL_PixelFormat* format, const Palette& palette) {
  frame_scaler::Colours colours{};
  for (size_t index = 0; index < palette.size(); ++index) {
    const uint32_t argb = palette[index];
    colours[index] = SDL_MapRGB(format, static_cast<uint8_t>(argb >> 16),
                                static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb));
  }
  return colours;
}

bool HasWholeWordPixels(const SDL_Surface* surface) {
  return surface != nullptr && surface->format->BytesPerPixel == 4;
}

// The window's pixels around the area made black: above, below, left and right of it.
void ClearBorder(SDL_Surface* surface, const display_area::Rect& area) {
  const int below = area.y + area.height;
  const int right = area.x + area.width;
  const SDL_Rect bars[] = {{0, 0, surface->w, area.y},
                           {0, below, surface->w, surface->h - below},
                           {0, area.y, area.x, area.height},
                           {right, area.y, surface->w - right, area.height}};
  const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
  }
}

uint32_t* SurfaceRow(SDL_Surface* surface, int x, int y) {
  auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
  return reinterpret_cast<uint32_t*>(row) + x;
}

}  // namespace

std::unique_ptr<SurfacePresenter> SurfacePresenter::Open(SDL_Window* window) {
  // The window's own pixels, not a texture that SDL would draw through a renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!HasWholeWordPixels(SDL_GetWindowSurface(window))) return nullptr;
  return std::make_unique<SurfacePresenter>(window);
}

void SurfacePresenter::Keep(const Frame& frame) {
  if (kept_.Keep(frame)) scaler_.reset();
}

display_area::Size SurfacePresenter::OutputSize() const {
  const SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return {};
  return {surface->w, surface->h};
}

void SurfacePresenter::Present() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!HasWholeWordPixels(surface)) return;
  // A new surface (the window was resized) holds nothing of the last present.
  const bool new_surface = surface != painted_surface_ || surface->w != painted_size_.width ||
                           surface->h != painted_size_.height;
  Paint(surface, kept_.AllChanged() || new_surface, new_surface);
}

void SurfacePresenter::PresentAll() {
  kept_.MarkAllChanged();
  Present();
}

void SurfacePresenter::Paint(SDL_Surface* surface, bool whole, bool new_surface) {
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  std::vector<SDL_Rect> rects;
  if (kept_.Empty()) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    whole = true;
  } else {
    rects = PaintRows(surface, whole, new_surface);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!rects.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
  kept_.ClearChanges();
  painted_surface_ = surface;
  painted_size_ = {surface->w, surface->h};
}

// Paints the area rows that show changed frame rows (all of them when `whole`, and the black
// border too on a new surface: elsewhere it is black already), and returns them as runs of rows;
// `whole` becomes true when the area changed size.
std::vector<SDL_Rect> SurfacePresenter::PaintRows(SDL_Surface* surface, bool& whole,
                                                  bool new_surface) {
  const display_area::Rect area = display_area::Fit(surface->w, surface->h);
  if (!scaler_ || scaler_->AreaWidth() != area.width || scaler_->AreaHeight() != area.height) {
    const Frame kept = kept_.AsFrame();
    scaler_.emplace(kept.width, kept.height, area.width, area.height);
    whole = true;
  }
  if (whole) {
    kept_.MarkAllChanged();
    colours_ = SurfaceColours(surface->format, kept_.palette());
  }
  if (new_surface) ClearBorder(surface, area);
  // Each changed frame row converted once into the scaler's colour copy, a run of rows at a time.
  Frame kept = kept_.AsFrame();
  kept.palette = &colours_;
  kept_.ForEachChangedRun([&](int first, int count) { scaler_->TakeRows(kept, first, count); });
  std::vector<SDL_Rect> rects;
  rows_to_paint_.clear();
  for (int row = 0; row < area.height; ++row) {
    const frame_scaler::Sample& sample = scaler_->RowSample(row);
    if (!kept_.RowChanged(sample.first) && !kept_.RowChanged(sample.second)) continue;
    rows_to_paint_.push_back(row);
    if (!rects.empty() && rects.back().y + rects.back().h == area.y + row) {
      ++rects.back().h;
    } else {
      rects.push_back({area.x, area.y + row, area.width, 1});
    }
  }
  scaler_->PaintRows(rows_to_paint_, SurfaceRow(surface, area.x, area.y),
                     static_cast<size_t>(surface->pitch) / sizeof(uint32_t), painters_);
  return rects;
}

}  // namespace sdl_host
