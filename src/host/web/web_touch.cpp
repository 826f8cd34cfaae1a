// The page's pointer events for touch and pen, handed to the host's handler through one exported
// function.
#include "host/web/web_touch.h"

#include <emscripten.h>

namespace {

web_touch::Handler touch_handler = nullptr;
void* touch_user = nullptr;

// EM_JS text goes through the C preprocessor, which breaks array destructuring: plain loops here.
// clang-format off
EM_JS(void, ListenJs, (), {
  const area = document.querySelector('#area');
  const report = (phase) => (event) => {
    if (event.pointerType === 'mouse') return;
    // No mouse events made of it, and no selection or menu.
    event.preventDefault();
    const rect = area.getBoundingClientRect();
    Module._vrchovar_web_touch(phase, event.pointerId, event.clientX - rect.left,
                               event.clientY - rect.top);
  };
  const listeners = {
    pointerdown: report(0), pointermove: report(1), pointerup: report(2),
    pointercancel: report(3),
    // A tap would also become mouse events, and a touch could scroll or zoom the page.
    touchstart: (event) => event.preventDefault(),
  };
  for (const type of Object.keys(listeners)) {
    area.addEventListener(type, listeners[type], {passive: false});
  }
  Module.vrchovarTouchListeners = listeners;
});

EM_JS(void, StopListeningJs, (), {
  const area = document.querySelector('#area');
  const listeners = Module.vrchovarTouchListeners || {};
  for (const type of Object.keys(listeners)) {
    area.removeEventListener(type, listeners[type], {passive: false});
  }
  Module.vrchovarTouchListeners = null;
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void vrchovar_web_touch(int phase, int id, double css_x,
                                                        double css_y) {
  if (touch_handler) {
    touch_handler(touch_user, static_cast<web_touch::Phase>(phase), id, css_x, css_y);
  }
}

namespace web_touch {

void Listen(Handler handler, void* user) {
  touch_handler = handler;
  touch_user = user;
  ListenJs();
}

void StopListening() {
  StopListeningJs();
  touch_handler = nullptr;
  touch_user = nullptr;
}

}  // namespace web_touch
