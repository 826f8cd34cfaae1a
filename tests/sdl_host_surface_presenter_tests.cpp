// The window-surface presenter on SDL's dummy video driver: whatever changed between frames (rows
// of the picture, the cursor, the screen, the window's size), the rows it paints add up to the
// picture that a repaint of the whole window gives, and it keeps the frame as it was shown.
#include "host/sdl/sdl_host_surface_presenter.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/palette.h"

namespace {

CursorOverlay Arrow(int x, int y) {
  CursorOverlay cursor;
  cursor.visible = true;
  cursor.x = x;
  cursor.y = y;
  cursor.hot_x = 2;
  cursor.hot_y = 3;
  cursor.colour_mask = 15;
  for (size_t row = 0; row < 16; ++row) {
    cursor.screen_mask[row] = static_cast<uint16_t>(0x7FFFu >> row);
    cursor.cursor_mask[row] = static_cast<uint16_t>(0x8000u >> row);
  }
  return cursor;
}

// A screen being drawn on: its pixels and its cursor, shown as one frame.
struct TestScreen {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  CursorOverlay cursor;

  TestScreen(int screen_width, int screen_height)
      : width(screen_width),
        height(screen_height),
        pixels(static_cast<size_t>(screen_width * screen_height)) {
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 13);
  }
  Frame AsFrame() const { return {width, height, pixels.data(), &kPalette16, cursor}; }
  void FillRows(int first, int count, uint8_t colour) {
    std::fill_n(pixels.begin() + first * width, count * width, colour);
  }
};

class SurfacePresenterTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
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
  struct Step {
    const char* name;
    std::function<void(TestScreen&)> change;
  };
  // 200 x 150 fills the 400 x 300 window at twice its size, 160 x 120 and 200 x 125 are blended.
  for (const auto& [width, height] : {std::pair{200, 150}, {160, 120}, {200, 125}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    TestScreen screen(width, height);
    const std::vector<Step> steps = {
        {"the first frame", [](TestScreen&) {}},
        {"a band of rows", [](TestScreen& s) { s.FillRows(20, 7, 4); }},
        {"the last row", [](TestScreen& s) { s.FillRows(s.height - 1, 1, 9); }},
        {"one pixel of the first row", [](TestScreen& s) { s.pixels[5] = 14; }},
        {"the cursor shown", [](TestScreen& s) { s.cursor = Arrow(50, 40); }},
        {"the cursor moved by a row", [](TestScreen& s) { s.cursor = Arrow(50, 41); }},
        {"the cursor moved far", [](TestScreen& s) { s.cursor = Arrow(120, 100); }},
        {"the cursor's shape", [](TestScreen& s) { s.cursor.cursor_mask[4] = 0xFFFF; }},
        {"the cursor at the bottom edge",
         [](TestScreen& s) { s.cursor = Arrow(s.width - 1, s.height - 1); }},
        {"the cursor hidden", [](TestScreen& s) { s.cursor.visible = false; }},
        {"nothing", [](TestScreen&) {}},
    };
    for (const Step& step : steps) {
      step.change(screen);
      ShowAndCompare(screen, step.name);
    }
    const Frame kept = presenter_->KeptFrame();
    ASSERT_EQ(kept.width, width);
    EXPECT_TRUE(std::equal(screen.pixels.begin(), screen.pixels.end(), kept.pixels));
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
