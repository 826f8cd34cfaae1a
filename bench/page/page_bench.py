#!/usr/bin/env python3
"""The program in a web page, measured as the real window is (bench/window/): in headless Chromium
with the picture at 640 x 480 CSS pixels on a screen of one device pixel each, the idle CPU of the
page's renderer on the start-up screen, in the main loop and in the help (each the median of
three windows of SECONDS), the help box's opening (from "h" to the last frame of its growing
box), the time from a key press to the frame painted into the canvas on the Edit screen, and from
a one-pixel step of a height drag to its frame. Keys and the pointer are events on the picture, as
the page's keyboard and mouse give them. The page is served cross-origin isolated, so that its
clock counts in microseconds. Prints one line per figure: "<median> <name>", times in
microseconds, the idle CPU in % of one core.

    page_bench.py WEB_DIR [SECONDS]"""
import pathlib
import statistics
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
from devtools import ISOLATED, Browser  # noqa: E402

WEB_DIR = pathlib.Path(sys.argv[1])
SECONDS = float(sys.argv[2]) if len(sys.argv) > 2 else 4
KEY_PRESSES = 15
DRAG_STEPS = 15
HELP_OPENINGS = 3
# The drag's vertex on the 640 x 480 screen: the anchor, as in the window's benchmark.
ANCHOR = (599, 250)

# In the page: a key or a mouse event on the picture, and the time until the frame it causes is
# painted into the canvas (or, for the help, until the last frame before a quiet spell).
MEASURE = """
window.vrchovarBench = {
  paints: [],
  watch() {
    if (this.watching) return;
    this.watching = true;
    const original = Module.vrchovarRepaint;
    Module.vrchovarRepaint = (...args) => { original(...args); this.paints.push(performance.now()); };
  },
  nextPaint(since) {
    return new Promise((resolve) => {
      const look = () => {
        const paint = this.paints.find((t) => t >= since);
        if (paint !== undefined) resolve(paint - since); else setTimeout(look, 1);
      };
      look();
    });
  },
  key(key, code) {
    const init = {key, code, bubbles: true, cancelable: true};
    const screen = document.getElementById('screen');
    screen.dispatchEvent(new KeyboardEvent('keydown', init));
    screen.dispatchEvent(new KeyboardEvent('keyup', init));
  },
  // The picture's place, read once: reading it costs a layout, which is not the page's own cost.
  rect: null,
  mouse(type, x, y, buttons) {
    const rect = this.rect ||= document.getElementById('screen').getBoundingClientRect();
    document.getElementById('area').dispatchEvent(new MouseEvent(type, {
      clientX: rect.left + x + 0.5, clientY: rect.top + y + 0.5, button: 0, buttons,
      bubbles: true, cancelable: true}));
  },
  async keyToFrame(key, code) {
    this.watch();
    const since = performance.now();
    this.key(key, code);
    return (await this.nextPaint(since)) * 1000;
  },
  async dragStep(x, y) {
    this.watch();
    const since = performance.now();
    this.mouse('mousemove', x, y, 1);
    return (await this.nextPaint(since)) * 1000;
  },
  async helpOpening(quietMs) {
    this.watch();
    const since = performance.now();
    this.key('h', 'KeyH');
    for (;;) {
      const count = this.paints.length;
      await new Promise((resolve) => setTimeout(resolve, quietMs));
      if (this.paints.length === count) break;
    }
    const last = this.paints[this.paints.length - 1];
    return last > since ? (last - since) * 1000 : null;
  },
};
"""


def pause(seconds):
    time.sleep(seconds)


def window_share(browser):
    before = browser.renderer_cpu_seconds()
    started = time.monotonic()
    time.sleep(SECONDS)
    return 100 * (browser.renderer_cpu_seconds() - before) / (time.monotonic() - started)


def idle_share(browser):
    """The median of three windows, as for the desktop program: a lone burst of the browser's own
    work (its collector, its housekeeping) moves one window only."""
    return statistics.median(window_share(browser) for _ in range(3))


def measure(browser, expression):
    return browser.evaluate(expression, awaited=True)


def main():
    browser = Browser(WEB_DIR, ISOLATED)
    try:
        browser.open()
        # The picture at 640 x 480 CSS pixels: the page's bar above it, one device pixel each.
        bar = browser.evaluate("document.getElementById('bar').getBoundingClientRect().height")
        browser.page.send("Emulation.setDeviceMetricsOverride", width=640,
                          height=480 + int(bar + 0.5), deviceScaleFactor=1, mobile=False)
        browser.reload()
        if not browser.evaluate("crossOriginIsolated"):
            raise SystemExit("page_bench: the page is not cross-origin isolated: its clock is coarse")
        browser.evaluate(MEASURE)
        pause(2)  # past the page's own start: the compiler's and the collector's work
        idle = {"start-up screen": idle_share(browser)}
        browser.evaluate("vrchovarBench.key(' ', 'Space')")
        pause(1)
        idle["main loop"] = idle_share(browser)
        keys = []
        for press in range(KEY_PRESSES):
            pause(0.1)
            arrow = "ArrowLeft" if press % 2 == 0 else "ArrowRight"
            keys.append(measure(browser, f"vrchovarBench.keyToFrame('{arrow}', '{arrow}')"))
        help_times = []
        for _ in range(HELP_OPENINGS):
            pause(0.4)
            help_times.append(measure(browser, "vrchovarBench.helpOpening(300)"))
            if len(help_times) == HELP_OPENINGS:
                pause(0.5)
                idle["help"] = idle_share(browser)
            browser.evaluate("vrchovarBench.key(' ', 'Space')")
        pause(0.4)
        browser.evaluate("vrchovarBench.key('g', 'KeyG')")
        pause(0.4)
        x, y = ANCHOR
        browser.evaluate(f"vrchovarBench.mouse('mousemove', {x}, {y}, 0)")
        pause(0.1)
        browser.evaluate(f"vrchovarBench.mouse('mousedown', {x}, {y}, 1)")
        pause(0.1)
        steps = []
        for step in range(DRAG_STEPS):
            pause(0.05)
            steps.append(measure(browser, f"vrchovarBench.dragStep({x}, {y - 1 if step % 2 == 0 else y})"))
        browser.evaluate(f"vrchovarBench.mouse('mouseup', {x}, {y}, 0)")
    finally:
        browser.close()
    for screen, share in idle.items():
        print(f"{share:.2f} IdleCpu/{screen}")
    if None in help_times:
        raise SystemExit("page_bench: the help showed no frame")
    print(f"{statistics.median(help_times):.1f} HelpOpen/640x480")
    print(f"{statistics.median(keys):.1f} KeyToFrame/640x480/edit")
    print(f"{statistics.median(steps):.1f} DragStepInWindow/640x480/polygons")


if __name__ == "__main__":
    main()
