// The page around the program, as the browser host reaches it: the size of the area the picture
// may fill, the canvas that shows it, fullscreen, the screenshot download, the document's title,
// and the wait for the page's next event. Every call but WaitForPageEvent returns at once.
#pragma once

#include <cstdint>
#include <string>

namespace web_page {

// The element that holds the canvas, and the canvas itself (CSS selectors).
inline constexpr char kAreaSelector[] = "#area";
inline constexpr char kCanvasSelector[] = "#screen";

// The area's size in CSS pixels and the device pixels per CSS pixel.
struct AreaSize {
  double css_width = 0;
  double css_height = 0;
  double device_pixel_ratio = 1;
};
AreaSize MeasureArea();

// Puts the canvas at this place of the area (CSS pixels) with a drawing buffer of this size, and
// paints the kept frame into it again.
void PlaceCanvas(double css_x, double css_y, double css_width, double css_height, int buffer_width,
                 int buffer_height);
// Keeps this frame (RGBA bytes, row by row, no gaps) and paints it into the canvas, each frame
// pixel a block of whole canvas pixels; the browser fits the canvas to its place smoothly. Only
// the rows from first_row on, row_count of them, differ from the frame kept before.
void PaintFrame(const uint8_t* rgba, int width, int height, int first_row, int row_count);

void ToggleFullscreen();
// Offers the kept frame as a PNG file to download, vrchovar-0001.png, vrchovar-0002.png, ...,
// numbered on from the highest this browser has downloaded (kept in its local storage).
void DownloadScreenshot();

// The page's document title, as the window's title on the desktop.
void SetDocumentTitle(const std::string& title);

// Suspends the program (through Asyncify) until WakeFromEvent is called or timeout_ms pass (no
// time limit when negative), the page handling its events meanwhile.
void WaitForPageEvent(int timeout_ms);
// Called from an event handler: ends the current wait once the handler has returned.
void WakeFromEvent();

}  // namespace web_page
