// The window-surface way of showing frames: a copy of the frame kept row by row, and the area
// rows painted by the CPU where frame rows changed.
#include "host/sdl/sdl_host_surface_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "host/cursor_overlay.h"

namespace sdl_host {
namespace {

constexpr int kCursorSize = 16;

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
  const bool same_screen =
      frame.width == width_ && frame.height == height_ && *frame.palette == palette_;
  if (!same_screen) {
    width_ = frame.width;
    height_ = frame.height;
    palette_ = *frame.palette;
    pixels_.assign(frame.pixels, frame.pixels + static_cast<size_t>(width_ * height_));
    changed_rows_.assign(static_cast<size_t>(height_), 0);
    cursor_ = frame.cursor;
    all_changed_ = true;
    scaler_.reset();
    return;
  }
  KeepRows(frame);
  if (frame.cursor != cursor_) {
    NoteCursorRows(cursor_);
    NoteCursorRows(frame.cursor);
    cursor_ = frame.cursor;
  }
}

void SurfacePresenter::KeepRows(const Frame& frame) {
  const auto width = static_cast<size_t>(width_);
  for (size_t y = 0; y < changed_rows_.size(); ++y) {
    const uint8_t* row = frame.pixels + y * width;
    uint8_t* kept = pixels_.data() + y * width;
    if (std::memcmp(row, kept, width) == 0) continue;
    std::memcpy(kept, row, width);
    changed_rows_[y] = 1;
  }
}

void SurfacePresenter::NoteCursorRows(const CursorOverlay& cursor) {
  if (!cursor.visible) return;
  const int top = cursor.y - cursor.hot_y;
  for (int y = std::max(0, top); y < std::min(height_, top + kCursorSize); ++y) {
    changed_rows_[static_cast<size_t>(y)] = 1;
  }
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
  Paint(surface, all_changed_ || surface != painted_surface_);
}

void SurfacePresenter::PresentAll() {
  all_changed_ = true;
  Present();
}

void SurfacePresenter::Paint(SDL_Surface* surface, bool whole) {
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  std::vector<SDL_Rect> rects;
  if (!HasFrame()) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    whole = true;
  } else {
    rects = PaintRows(surface, whole);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!rects.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
  std::fill(changed_rows_.begin(), changed_rows_.end(), uint8_t{0});
  all_changed_ = false;
  painted_surface_ = surface;
}

// Converts the frame rows changed since the last present (all when `whole`) into the scaler's
// colour copy, a run of rows at a time.
void SurfacePresenter::TakeChangedRows(bool whole) {
  const Frame kept(width_, height_, pixels_.data(), &colours_, cursor_);
  int y = 0;
  while (y < height_) {
    if (!whole && changed_rows_[static_cast<size_t>(y)] == 0) {
      ++y;
      continue;
    }
    const int first = y;
    while (y < height_ && (whole || changed_rows_[static_cast<size_t>(y)] != 0)) ++y;
    scaler_->TakeRows(kept, first, y - first);
  }
}

// Paints the area rows that show changed frame rows (all of them and the black border when
// `whole`), and returns them as runs of rows; `whole` becomes true when the area changed size.
std::vector<SDL_Rect> SurfacePresenter::PaintRows(SDL_Surface* surface, bool& whole) {
  const display_area::Rect area = display_area::Fit(surface->w, surface->h);
  if (!scaler_ || scaler_->AreaWidth() != area.width || scaler_->AreaHeight() != area.height) {
    scaler_.emplace(width_, height_, area.width, area.height);
    whole = true;
  }
  if (whole) {
    colours_ = SurfaceColours(surface->format, palette_);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  TakeChangedRows(whole);
  std::vector<SDL_Rect> rects;
  for (int row = 0; row < area.height; ++row) {
    const frame_scaler::Sample& sample = scaler_->RowSample(row);
    const bool changed = changed_rows_[static_cast<size_t>(sample.first)] != 0 ||
                         changed_rows_[static_cast<size_t>(sample.second)] != 0;
    if (!whole && !changed) continue;
    scaler_->PaintRow(row, SurfaceRow(surface, area.x, area.y + row));
    if (!rects.empty() && rects.back().y + rects.back().h == area.y + row) {
      ++rects.back().h;
    } else {
      rects.push_back({area.x, area.y + row, area.width, 1});
    }
  }
  return rects;
}

}  // namespace sdl_host
