// Touches and pens on the page's picture, as the browser host hears of them: pointer events of
// every kind but the mouse (which comes through the mouse events), in CSS pixels of the area that
// holds the canvas. The browser's own handling of them (scrolling, zooming, the mouse events it
// makes of a tap) is turned off over the area.
#pragma once

namespace web_touch {

enum class Phase { kDown = 0, kMove = 1, kUp = 2, kCancel = 3 };

using Handler = void (*)(void* user, Phase phase, int id, double css_x, double css_y);

// Starts listening; the handler runs inside the page's event handler.
void Listen(Handler handler, void* user);
void StopListening();

}  // namespace web_touch
