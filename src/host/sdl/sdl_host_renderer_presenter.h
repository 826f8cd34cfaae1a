// Shows frames through SDL's renderer: the frame's colour indices through its palette, the cursor
// over them, into a streaming 32-bit texture, enlarged by whole pixels (nearest neighbour) into an
// intermediate texture, which is then fitted smoothly to the 4:3 area in the middle of the window.
// The presenter keeps a copy of the frame and uploads only the rows that changed since the last
// present (all of them into a new or lost texture); the texture keeps the last frame, so that it
// can be shown again when the window is exposed or resized.
#pragma once

#include "host/frame/display_area.h"
#include "host/frame/frame_copy.h"
#include "host/host.h"
#include "host/sdl/sdl_host_presenter.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace sdl_host {

class RendererPresenter final : public Presenter {
 public:
  // Takes the renderer over: it is destroyed with the presenter.
  explicit RendererPresenter(SDL_Renderer* renderer);
  ~RendererPresenter() override;
  RendererPresenter(const RendererPresenter&) = delete;
  RendererPresenter& operator=(const RendererPresenter&) = delete;

  void Keep(const Frame& frame) override;
  void Present() override;
  void PresentAll() override { Present(); }
  void ForgetTextures() override;

  bool HasFrame() const override { return !kept_.Empty(); }
  Frame KeptFrame() const override { return kept_.AsFrame(); }
  display_area::Size OutputSize() const override;

 private:
  bool UploadFrame();
  SDL_Texture* IntermediateTexture(const display_area::Size& size);

  SDL_Renderer* renderer_;
  FrameCopy kept_;  // its changes: the rows the texture does not hold yet
  SDL_Texture* frame_texture_ = nullptr;
  int frame_texture_width_ = 0;
  int frame_texture_height_ = 0;
  SDL_Texture* intermediate_ = nullptr;
  display_area::Size intermediate_size_;
};

}  // namespace sdl_host
