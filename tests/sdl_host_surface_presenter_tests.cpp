// The window-surface presenter on SDL's dummy video driver: whatever changed between frames (rows
// of the picture, the cursor, the screen, the window's size), the rows it paints add up to the
// picture that a repaint of the whole window gives, and it keeps the frame as it was shown.
#include "host/sdl/sdl_host_surface_presenter.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "support/test_screen.h"

namespace {

class SurfacePresenterTest : public testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("surface presenter test", 0, 0, 400, 300, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    presenter_ = sdl_host::SurfacePresenter::Open(window_);
    ASSERT_NE(presenter_, nullptr) << "the dummy window has no 32-bit surface";
  }
  void TearDown() override {
    presenter_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  std::vector<uint32_t> Picture() const {
    const SDL_Surface* surface = SDL_GetWindowSurface(window_);
    std::vector<uint32_t> picture;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
      picture.insert(picture.end(), row, row + surface->w);
    }
    return picture;
  }

  // Shows the screen as it is now and expects the painted rows to be all that changed.
  void ShowAndCompare(const TestScreen& screen, const char* step) {
    presenter_->Keep(screen.AsFrame());
    presenter_->Present();
    const std::vector<uint32_t> painted = Picture();
    presenter_->PresentAll();
    EXPECT_EQ(painted, Picture()) << "after " << step;
  }

  SDL_Window* window_ = nullptr;
  std::unique_ptr<sdl_host::SurfacePresenter> presenter_;
};

TEST_F(SurfacePresenterTest, PaintsWhatChangedAsAWholeRepaintWould) {
  // 200 x 150 fills the 400 x 300 window at twice its size, 160 x 120 and 200 x 125 are blended.
  for (const auto& [width, height] : {std::pair{200, 150}, {160, 120}, {200, 125}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    TestScreen screen(width, height);
    for (const ScreenChange& step : ScreenChanges()) {
      step.change(screen);
      ShowAndCompare(screen, step.name);
    }
    const Frame kept = presenter_->KeptFrame();
    EXPECT_TRUE(screen.SameAs(kept));
    EXPECT_EQ(kept.cursor, screen.cursor);
  }
}

TEST_F(SurfacePresenterTest, PaintsTheWholeWindowAgainAfterItWasResized) {
  TestScreen screen(200, 150);
  presenter_->Keep(screen.AsFrame());
  presenter_->Present();
  SDL_SetWindowSize(window_, 500, 300);
  SDL_PumpEvents();
  screen.FillRows(10, 2, 3);
  ShowAndCompare(screen, "the resize");
  const display_area::Size output = presenter_->OutputSize();
  EXPECT_EQ(output.width, 500);
  EXPECT_EQ(output.height, 300);
  // The border beside the centred 400 x 300 area is black.
  const SDL_Surface* surface = SDL_GetWindowSurface(window_);
  EXPECT_EQ(Picture()[static_cast<size_t>(150 * surface->w + 10)],
            SDL_MapRGB(surface->format, 0, 0, 0));
}

}  // namespace
