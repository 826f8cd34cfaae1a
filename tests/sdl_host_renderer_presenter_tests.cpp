// The renderer presenter with SDL's software renderer on the dummy video driver: whatever changed
// between frames (rows of the picture, the cursor, the screen), the rows it uploads add up to the
// picture that an upload of the whole frame into a new texture gives, and it keeps the frame as it
// was shown.
#include "host/sdl/sdl_host_renderer_presenter.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "support/test_screen.h"

namespace {

constexpr int kWindowWidth = 400;
constexpr int kWindowHeight = 300;

class RendererPresenterTest : public testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("renderer presenter test", 0, 0, kWindowWidth, kWindowHeight, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    presenter_ = std::make_unique<sdl_host::RendererPresenter>(renderer_);
  }
  void TearDown() override {
    presenter_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  std::vector<uint32_t> Picture() const {
    std::vector<uint32_t> picture(static_cast<size_t>(kWindowWidth * kWindowHeight));
    EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, picture.data(),
                                   kWindowWidth * static_cast<int>(sizeof(uint32_t))),
              0)
        << SDL_GetError();
    return picture;
  }

  // Shows the screen as it is now and expects the uploaded rows to be all that changed.
  void ShowAndCompare(const TestScreen& screen, const char* step) {
    presenter_->Keep(screen.AsFrame());
    presenter_->Present();
    const std::vector<uint32_t> uploaded = Picture();
    presenter_->ForgetTextures();
    presenter_->PresentAll();
    EXPECT_EQ(uploaded, Picture()) << "after " << step;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<sdl_host::RendererPresenter> presenter_;
};

TEST_F(RendererPresenterTest, UploadsWhatChangedAsAWholeUploadWould) {
  // The second screen size makes the texture anew.
  for (const auto& [width, height] : {std::pair{200, 150}, {160, 120}}) {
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

}  // namespace
