// Shows frames in the SDL window: the frame's colour indices through its palette into a streaming
// 32-bit texture, enlarged by whole pixels (nearest neighbour) into an intermediate texture, which
// is then fitted smoothly to the 4:3 area in the middle of the window. The last frame is kept, so
// that it can be shown again when the window is exposed or resized and written as a screenshot.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display_area.h"
#include "platform/host.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace sdl_host {

class Presenter {
 public:
  explicit Presenter(SDL_Renderer* renderer);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Keeps a copy of the frame to show.
  void Keep(const Frame& frame);
  // Shows the kept frame, fitted to the window as it is now.
  void Present();
  // The renderer lost its textures: they are made again at the next Present.
  void ForgetTextures();

  bool HasFrame() const { return width_ > 0; }
  Frame KeptFrame() const { return {width_, height_, pixels_.data(), &palette_}; }
  // The 4:3 area in the renderer's output pixels.
  display_area::Rect Area() const;

 private:
  bool UploadFrame();
  SDL_Texture* IntermediateTexture(const display_area::Size& size);

  SDL_Renderer* renderer_;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  Palette palette_{};
  SDL_Texture* frame_texture_ = nullptr;
  int frame_texture_width_ = 0;
  int frame_texture_height_ = 0;
  SDL_Texture* intermediate_ = nullptr;
  display_area::Size intermediate_size_;
};

}  // namespace sdl_host
