// The page's side of the browser host, in JavaScript: the kept frame lives in a canvas of the
// screen's own size (Module.vrchovarFrame, which the page's tests read back), the visible canvas
// shows it enlarged by whole factors, and a wait is a promise that a timer or an event resolves.
#include "host/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

namespace web_page {
namespace {

// clang-format off
EM_JS(void, PlaceCanvasJs, (double x, double y, double width, double height, int buffer_width,
                            int buffer_height), {
  const canvas = document.querySelector('#screen');
  canvas.style.left = x + 'px';
  canvas.style.top = y + 'px';
  canvas.style.width = width + 'px';
  canvas.style.height = height + 'px';
  if (canvas.width !== buffer_width) canvas.width = buffer_width;
  if (canvas.height !== buffer_height) canvas.height = buffer_height;
  if (Module.vrchovarRepaint) Module.vrchovarRepaint();
});

EM_JS(void, PaintFrameJs, (const uint8_t* rgba, int width, int height, int first_row,
                          int row_count), {
  if (!Module.vrchovarFrame) {
    Module.vrchovarFrame = document.createElement('canvas');
    // Both contexts are asked for once: asking costs as much as a small paint.
    Module.vrchovarFrameContext =
        Module.vrchovarFrame.getContext('2d', {willReadFrequently: true});
    const canvas = document.querySelector('#screen');
    // Desynchronized: the canvas goes to the screen without the page's full paint, which
    // measured a third less of the renderer's CPU for each frame (the blinking cursor, a key).
    const context = canvas.getContext('2d', {alpha: false, desynchronized: true});
    Module.vrchovarRepaint = (first = 0, count = Module.vrchovarFrame.height) => {
      const frame = Module.vrchovarFrame;
      const factor = canvas.height / frame.height;
      // Set for every paint: a canvas given a new size forgets it.
      context.imageSmoothingEnabled = false;
      context.drawImage(frame, 0, first, frame.width, count, 0, first * factor, canvas.width,
                        count * factor);
    };
  }
  const frame = Module.vrchovarFrame;
  if (frame.width !== width) frame.width = width;
  if (frame.height !== height) frame.height = height;
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  Module.vrchovarFrameContext.putImageData(new ImageData(pixels, width, height), 0, 0, 0,
                                           first_row, width, row_count);
  Module.vrchovarRepaint(first_row, row_count);
});

EM_JS(void, ToggleFullscreenJs, (), {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else {
    // The browser may refuse the request; the empty catch keeps that from becoming an unhandled
    // rejection, and the page stays as it was.
    document.querySelector('#area').requestFullscreen().catch(() => {});
  }
});

EM_JS(void, DownloadScreenshotJs, (), {
  if (!Module.vrchovarFrame) return;
  // The numbers go on after the highest this browser has downloaded, across visits.
  let last = 0;
  try { last = Number(localStorage.getItem('vrchovar-screenshots')) || 0; } catch (ignored) {}
  Module.vrchovarScreenshots = Math.max(Module.vrchovarScreenshots || 0, last) + 1;
  try { localStorage.setItem('vrchovar-screenshots', String(Module.vrchovarScreenshots)); }
  catch (ignored) {}
  const name = 'vrchovar-' + String(Module.vrchovarScreenshots).padStart(4, '0') + '.png';
  Module.vrchovarFrame.toBlob((blob) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }, 'image/png');
});

// A timer set while a timer's callback runs is held to at least 4 ms after a few rounds (the
// browsers' clamp for nested timers), which would stretch every short Delay of the program: a wait
// shorter than that sets its timer from a message's task, which no timer nests. A longer wait, which
// the clamp cannot stretch, sets its timer at once and ends in the timer's own callback. Each wait
// has its own wake, so that a late message or event never ends a later wait, nor leaves it without
// one. A negative timeout waits for an event only.
EM_ASYNC_JS(void, WaitForPageEventJs, (int timeout_ms), {
  const kShortestUnclampedMs = 4;
  if (!Module.vrchovarAfterMessage) {
    const channel = new MessageChannel();
    const waiting = [];
    channel.port1.onmessage = () => waiting.shift()();
    Module.vrchovarAfterMessage = (then) => {
      waiting.push(then);
      channel.port2.postMessage(null);
    };
  }
  await new Promise((resolve) => {
    let timer = null;
    let ended = false;
    const wake = () => {
      if (ended) return;
      ended = true;
      clearTimeout(timer);
      if (Module.vrchovarWake === wake) Module.vrchovarWake = null;
      resolve();
    };
    Module.vrchovarWake = wake;
    if (timeout_ms === 0) {
      Module.vrchovarAfterMessage(wake);
    } else if (timeout_ms >= kShortestUnclampedMs) {
      timer = setTimeout(wake, timeout_ms);
    } else if (timeout_ms > 0) {
      Module.vrchovarAfterMessage(() => {
        if (!ended) timer = setTimeout(wake, timeout_ms);
      });
    }
  });
});

EM_JS(void, SetDocumentTitleJs, (const char* title), {
  document.title = UTF8ToString(title);
});

// The microtask runs after the event handler has returned. If a handler queues two events, wake
// runs twice, and the second run finds the promise already resolved.
EM_JS(void, WakeFromEventJs, (), {
  const wake = Module.vrchovarWake;
  if (wake) queueMicrotask(wake);
});
// clang-format on

}  // namespace

AreaSize MeasureArea() {
  AreaSize size;
  emscripten_get_element_css_size(kAreaSelector, &size.css_width, &size.css_height);
  // Read at each measurement because zooming changes it: 800 CSS pixels at a ratio of 1.5 are 1200
  // device pixels.
  size.device_pixel_ratio = emscripten_get_device_pixel_ratio();
  return size;
}

void PlaceCanvas(double css_x, double css_y, double css_width, double css_height, int buffer_width,
                 int buffer_height) {
  PlaceCanvasJs(css_x, css_y, css_width, css_height, buffer_width, buffer_height);
}

void PaintFrame(const uint8_t* rgba, int width, int height, int first_row, int row_count) {
  PaintFrameJs(rgba, width, height, first_row, row_count);
}

void ToggleFullscreen() {
  ToggleFullscreenJs();
}

void DownloadScreenshot() {
  DownloadScreenshotJs();
}

void SetDocumentTitle(const std::string& title) {
  SetDocumentTitleJs(title.c_str());
}

// Page handlers run before this returns, so state they share with the caller, such as the event
// queue, may have changed.
void WaitForPageEvent(int timeout_ms) {
  WaitForPageEventJs(timeout_ms);
}

void WakeFromEvent() {
  WakeFromEventJs();
}

}  // namespace web_page
