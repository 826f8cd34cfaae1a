// Shows frames in the SDL window: the frame's colour indices through its palette, the cursor over
// them, into a streaming 32-bit texture, enlarged by whole pixels (nearest neighbour) into an
// intermediate texture, which is then fitted smoothly to the 4:3 area in the middle of the window.
// The texture keeps the last frame, so that it can be shown again when the window is exposed or
// resized; the frame itself (the machine's pixels) is kept for a lost texture and the screenshot.
#pragma once

#include <cstdint>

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

  // Keeps the frame to show: it is converted at the next Present.
  void Keep(const Frame& frame);
  // Shows the kept frame, fitted to the window as it is now.
  void Present();
  // The renderer lost its textures: they are made again at the next Present.
  void ForgetTextures();

  bool HasFrame() const { return frame_.width > 0; }
  Frame KeptFrame() const { return frame_; }
  // The 4:3 area in the renderer's output pixels.
  display_area::Rect Area() const;

 private:
  bool UploadFrame();
  SDL_Texture* IntermediateTexture(const display_area::Size& size);

  SDL_Renderer* renderer_;
  Frame frame_;
  Palette palette_{};
  bool uploaded_ = false;  // the texture holds the kept frame
  SDL_Texture* frame_texture_ = nullptr;
  int frame_texture_width_ = 0;
  int frame_texture_height_ = 0;
  SDL_Texture* intermediate_ = nullptr;
  display_area::Size intermediate_size_;
};

}  // namespace sdl_host
