// The two-step scaling of frames into the SDL window through SDL's renderer.
#include "host/sdl/sdl_host_renderer_presenter.h"

#include "host/frame/cursor_overlay.h"
#include "host/sdl/sdl_library.h"

namespace sdl_host {
namespace {

void Destroy(SDL_Texture*& texture) {
  if (texture) SDL_DestroyTexture(texture);
  texture = nullptr;
}

SDL_Rect ToSdl(const display_area::Rect& rect) {
  return {rect.x, rect.y, rect.width, rect.height};
}

}  // namespace

RendererPresenter::RendererPresenter(SDL_Renderer* renderer) : renderer_(renderer) {}

RendererPresenter::~RendererPresenter() {
  ForgetTextures();
  SDL_DestroyRenderer(renderer_);
}

void RendererPresenter::Keep(const Frame& frame) {
  kept_.Keep(frame);
}

void RendererPresenter::ForgetTextures() {
  Destroy(frame_texture_);
  Destroy(intermediate_);
  kept_.MarkAllChanged();
  frame_texture_width_ = frame_texture_height_ = 0;
  intermediate_size_ = {};
}

display_area::Size RendererPresenter::OutputSize() const {
  display_area::Size size;
  SDL_GetRendererOutputSize(renderer_, &size.width, &size.height);
  return size;
}

void RendererPresenter::Present() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (HasFrame() && UploadFrame()) {
    const display_area::Rect area = Area();
    const SDL_Rect destination = ToSdl(area);
    const display_area::Size whole =
        display_area::WholeFactorSize(frame_texture_width_, frame_texture_height_, area);
    SDL_Texture* intermediate = nullptr;
    if (whole.width != area.width || whole.height != area.height) {
      intermediate = IntermediateTexture(whole);
    }
    if (intermediate) {
      SDL_SetRenderTarget(renderer_, intermediate);
      SDL_RenderCopy(renderer_, frame_texture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, intermediate, nullptr, &destination);
    } else {
      SDL_RenderCopy(renderer_, frame_texture_, nullptr, &destination);
    }
  }
  SDL_RenderPresent(renderer_);
}

// Converts the kept frame's changed rows into the streaming texture, a run of rows at a time; a
// texture made again (the screen size changed, or the texture was lost) takes every row.
bool RendererPresenter::UploadFrame() {
  const Frame kept = kept_.AsFrame();
  if (!frame_texture_ || frame_texture_width_ != kept.width ||
      frame_texture_height_ != kept.height) {
    Destroy(frame_texture_);
    frame_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, kept.width, kept.height);
    if (!frame_texture_) return false;
    SDL_SetTextureScaleMode(frame_texture_, SDL_ScaleModeNearest);
    frame_texture_width_ = kept.width;
    frame_texture_height_ = kept.height;
    kept_.MarkAllChanged();
  }
  bool uploaded = true;
  kept_.ForEachChangedRun([&](int first, int count) {
    const SDL_Rect rows = {0, first, kept.width, count};
    void* out = nullptr;
    int pitch_bytes = 0;
    if (SDL_LockTexture(frame_texture_, &rows, &out, &pitch_bytes) != 0) {
      uploaded = false;
      return;
    }
    // Every pixel of the locked rows is written.
    ConvertShownRows(kept, first, count, static_cast<uint32_t*>(out),
                     pitch_bytes / static_cast<int>(sizeof(uint32_t)));
    SDL_UnlockTexture(frame_texture_);
  });
  if (uploaded) kept_.ClearChanges();
  return uploaded;
}

// The render target of the whole-pixel enlargement; nullptr when the renderer has no targets, and
// the frame is then fitted in one step.
SDL_Texture* RendererPresenter::IntermediateTexture(const display_area::Size& size) {
  if (!SDL_RenderTargetSupported(renderer_)) return nullptr;
  if (intermediate_ && intermediate_size_.width == size.width &&
      intermediate_size_.height == size.height) {
    return intermediate_;
  }
  Destroy(intermediate_);
  intermediate_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    size.width, size.height);
  if (!intermediate_) return nullptr;
  SDL_SetTextureScaleMode(intermediate_, SDL_ScaleModeLinear);
  intermediate_size_ = size;
  return intermediate_;
}

}  // namespace sdl_host
