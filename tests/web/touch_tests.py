#!/usr/bin/env python3
"""The page on a phone, driven by touch in headless Chromium: taps, one-finger drags and two-finger
touches against what the mouse does in the same page.

    touch_tests.py WEB_DIR REFERENCE_TOOL SAMPLES_DIR [unittest arguments]

(the arguments of page_tests.py, whose helpers it uses)."""
import sys
import time
import unittest

from page_tests import START, PageTest, Player

# A phone held upright, and one on its side.
PORTRAIT = (390, 844)
LANDSCAPE = (844, 390)
# Where things are on the 640 x 480 screen: the chooser's "Zpet" and "Novy", its first list line,
# and a vertex of the generated relief.
ZPET = (620, 349)
NOVY = (620, 397)
FIRST_LINE = (520, 305)
VERTEX = (360, 300)


def on_phone(browser, size):
    width, height = size
    browser.page.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                      deviceScaleFactor=3, mobile=True)
    browser.page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


class Keys(Player):
    """The page tests' player, with Ctrl and a letter as one more step: "ctrl z"."""

    def ctrl(self, letter):
        params = dict(key=letter, code=f"Key{letter.upper()}",
                      windowsVirtualKeyCode=ord(letter.upper()), modifiers=2)
        self.browser.page.send("Input.dispatchKeyEvent", type="rawKeyDown", **params)
        self.browser.page.send("Input.dispatchKeyEvent", type="keyUp", **params)

    def typed(self, rest):
        """A key that types a character, by its place: "typed + Equal 187 shift"."""
        key, code, virtual, *shift = rest.split()
        params = dict(key=key, code=code, windowsVirtualKeyCode=int(virtual),
                      modifiers=8 if shift else 0)
        self.browser.page.send("Input.dispatchKeyEvent", type="keyDown", text=key, **params)
        self.browser.page.send("Input.dispatchKeyEvent", type="keyUp", **params)


class Finger(Keys):
    """Plays a script's steps by touch: a press is a finger going down, a move while it is down
    moves it, a release lifts it; a move without a finger down is nothing (a finger has no hover)."""

    def move(self, rest):
        self.pointer = tuple(int(n) for n in rest.split())
        if self.buttons:
            self.touch("touchMove", [self.pointer])

    def press(self, _):
        self.buttons = 1
        self.touch("touchStart", [self.pointer])

    def release(self, _):
        self.buttons = 0
        self.touch("touchEnd", [])

    def fingers(self, rest):
        """Several fingers down at once, one place each: "fingers 100 100 200 100"."""
        numbers = [int(n) for n in rest.split()]
        self.touch("touchStart", list(zip(numbers[0::2], numbers[1::2])))

    def fingers_move(self, rest):
        numbers = [int(n) for n in rest.split()]
        self.touch("touchMove", list(zip(numbers[0::2], numbers[1::2])))

    def touch(self, kind, places):
        points = [dict(zip(("x", "y"), self.browser.point(*place)), id=i)
                  for i, place in enumerate(places)]
        self.browser.page.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)


def click(x, y):
    return [f"move {x} {y}", "press", "release", "wait 400"]


def drag(x, y, rise):
    """Steps of 8 screen pixels, so that even on a busy machine the finger leaves its tap's circle
    well before it would count as a long press."""
    steps = [f"move {x} {y}", "press"]
    steps += [f"move {x} {y - min(step + 7, rise)}" for step in range(1, rise + 1, 8)]
    return steps + ["release", "wait 300"]


# Each case: the steps before (by keys), then the steps that a finger and the mouse both play. The
# frames after them must be the same; the pointer stays where the finger lifted.
TOUCH_CASES = {
    "edit_drag": (["text g", "wait 300"], drag(*VERTEX, 40)),
    "view_drag": (["key Enter", "wait 400"], drag(500, 400, 30)),
    "zpet": (["text l", "wait 400"], click(*ZPET)),
    "novy": (["text s", "wait 400"], click(*NOVY)),
    "list_line": (["text l", "wait 400"], click(*FIRST_LINE)),
}


class PhoneTest(PageTest):
    """A page on a phone held upright, with touch."""

    def setUp(self):
        super().setUp()
        on_phone(self.browser, PORTRAIT)
        self.browser.reload()

    def settled_frame(self):
        """The frame once it has stopped changing for a while."""
        previous = self.browser.frame()
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            time.sleep(0.3)
            shown = self.browser.frame()
            if shown == previous:
                return shown
            previous = shown
        raise TimeoutError("the frame kept changing")

    def play_by(self, player_class, steps):
        player_class(self.browser, {}).play(steps)

    def play(self, steps):
        self.play_by(Keys, steps)


class TouchTest(PhoneTest):
    def test_a_tap_leaves_the_start_up_screen_as_a_key_does(self):
        self.assertEqual(self.browser.frame()[:2], (640, 400))
        self.play_by(Finger, ["press", "release", "wait 400"])
        by_touch = self.settled_frame()
        self.assertEqual(by_touch[:2], (640, 480))
        self.browser.reload()
        self.play(["key Space", "wait 400"])
        self.assertSameFrame(self.settled_frame(), by_touch)

    def test_a_finger_does_what_the_mouse_does(self):
        for name, (before, steps) in TOUCH_CASES.items():
            with self.subTest(name):
                results = []
                for player_class in (Keys, Finger):
                    self.browser.reload()
                    self.play(START + before)
                    self.play_by(player_class, steps)
                    results.append(self.settled_frame())
                self.assertSameFrame(results[1], results[0])

    def test_a_touch_that_moved_changes_the_picture(self):
        # So that the drag cases above compare a change, not two untouched pictures.
        self.play(START + ["text g", "wait 300"])
        before = self.settled_frame()
        self.play_by(Finger, drag(*VERTEX, 40))
        self.assertNotEqual(self.settled_frame()[2], before[2])

    def test_two_fingers_change_nothing(self):
        self.play(START + ["text g", "wait 300"])
        before = self.settled_frame()
        x, y = VERTEX
        self.play_by(Finger, [f"fingers {x} {y} {x + 60} {y}",
                              f"fingers_move {x} {y - 20} {x + 60} {y - 20}",
                              f"fingers_move {x} {y - 40} {x + 60} {y - 40}", "release",
                              "wait 300"])
        self.assertSameFrame(self.settled_frame(), before)

    def test_a_long_press_changes_nothing(self):
        self.play(START + ["text l", "wait 400"])
        before = self.settled_frame()
        self.play_by(Finger, [f"move {ZPET[0]} {ZPET[1]}", "press", "wait 800", "release",
                              "wait 300"])
        self.assertSameFrame(self.settled_frame(), before)


# Each button of the command bar, the steps before it (by keys), and the key it must give. Random
# relief differs from run to run: its button is held to the key it sends and to a change.
BUTTON_CASES = {
    "Fill": ([], "text g"),
    "View": ([], "key Enter"),
    "Help": ([], "text h"),
    "\u21ba": ([], "text ,"),
    "\u21bb": ([], "text ."),
    "+": (["key Enter", "wait 400"], "typed + Equal 187 shift"),
    "\u2212": (["key Enter", "wait 400", "typed + Equal 187 shift", "wait 300"],
               "typed - Minus 189"),
    "\u2190": ([], "key Left"),
    "\u2192": ([], "key Right"),
    "\u2191": ([], "key Up"),
    "\u2193": ([], "key Down"),
    "Undo": (["text ,", "wait 300"], "ctrl z"),
    "Redo": (["text ,", "wait 300", "ctrl z", "wait 300"], "ctrl y"),
    "Save": ([], "text s"),
    "Load": ([], "text l"),
}
# What each button sends, as the picture's key handler sees it: key, code, Ctrl.
SENT_KEYS = {
    "Random": ["r", "KeyR", False], "Fill": ["g", "KeyG", False], "View": ["Enter", "Enter", False],
    "Help": ["h", "KeyH", False], "\u21ba": [",", "Comma", False], "\u21bb": [".", "Period", False],
    "+": ["+", "NumpadAdd", False], "\u2212": ["-", "NumpadSubtract", False],
    "\u2190": ["ArrowLeft", "ArrowLeft", False], "\u2192": ["ArrowRight", "ArrowRight", False],
    "\u2191": ["ArrowUp", "ArrowUp", False], "\u2193": ["ArrowDown", "ArrowDown", False],
    "Undo": ["z", "KeyZ", True], "Redo": ["y", "KeyY", True], "Save": ["s", "KeyS", False],
    "Load": ["l", "KeyL", False],
}


def shown_rects(selector, name):
    """Each element of the selector that is shown now: its name, left, top, width and height."""
    return f"""[...document.querySelectorAll('{selector}')].filter((e) => e.offsetParent)
        .map((e) => {{ const r = e.getBoundingClientRect();
                       return [e.{name}, r.left, r.top, r.width, r.height]; }})"""


BUTTON_RECTS = shown_rects("#commands button", "textContent")
# The controls of the page's bar above the picture, shown or not, and those shown now.
TOP_BAR = "#bar button, #bar select"
TOP_BAR_IDS = f"[...document.querySelectorAll('{TOP_BAR}')].map((c) => c.id)"
TOP_BAR_RECTS = shown_rects(TOP_BAR, "id")
# The document and every element a user could scroll sideways that has more to show that way.
SIDEWAYS_SCROLLERS = """[document.scrollingElement, ...document.querySelectorAll('body *')]
    .filter((e) => e.scrollWidth > e.clientWidth && (e === document.scrollingElement ||
                   ['auto', 'scroll'].includes(getComputedStyle(e).overflowX)))
    .map((e) => e.id || e.tagName)"""


def tap(browser, x, y):
    """A finger's tap at a point of the page."""
    point = {"x": x, "y": y, "id": 0}
    browser.page.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[point])
    browser.page.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


class CommandBarTest(PhoneTest):
    def tap_button(self, label):
        rects = {r[0]: r[1:] for r in self.browser.evaluate(BUTTON_RECTS)}
        left, top, width, height = rects[label]
        tap(self.browser, left + width / 2, top + height / 2)
        time.sleep(0.5)

    def test_the_bar_is_shown_on_a_touch_screen(self):
        self.assertFalse(self.browser.evaluate("document.getElementById('commands').hidden"))

    def test_every_button_gives_the_frame_its_key_gives(self):
        for label, (before, key_step) in BUTTON_CASES.items():
            with self.subTest(label):
                self.browser.reload()
                self.play(START + before)
                self.play([key_step, "wait 500"])
                by_key = self.settled_frame()
                self.browser.reload()
                self.play(START + before)
                self.tap_button(label)
                self.assertSameFrame(self.settled_frame(), by_key)

    def test_every_button_sends_exactly_its_key_and_leaves_the_keys_to_the_picture(self):
        self.play(START)
        self.browser.evaluate("window.sent = []; document.getElementById('screen')"
                              ".addEventListener('keydown', (e) => sent.push("
                              "[e.key, e.code, e.ctrlKey]))")
        for label in SENT_KEYS:
            if label in ("Save", "Load", "Help"):
                continue  # each opens a screen of its own; their frames are held above
            self.tap_button(label)
            self.assertEqual(self.browser.evaluate("document.activeElement.id"), "screen", label)
        sent = self.browser.evaluate("sent")
        expected = [key for label, key in SENT_KEYS.items() if label not in ("Save", "Load", "Help")]
        self.assertEqual(sent, expected)

    def test_random_relief_changes_the_relief(self):
        self.play(START)
        before = self.settled_frame()
        self.tap_button("Random")
        self.assertNotEqual(self.settled_frame()[2], before[2])

    def test_quit_asks_first_and_ends_the_program_only_when_told(self):
        self.play(START)
        before = self.settled_frame()
        self.tap_button("Quit")
        self.tap_button("Go on")
        self.assertSameFrame(self.settled_frame(), before)
        self.assertTrue(self.browser.evaluate("document.getElementById('message').hidden"))
        self.tap_button("Quit")
        self.tap_button("End")
        text = self.browser.wait_for(
            "!document.getElementById('message').hidden && "
            "document.getElementById('message-text').textContent")
        self.assertEqual(text, "Vrchovar has ended.")


# The page's bar above the picture as a phone shows it, whether its menu is open and the message of
# its status line: as the page opens, with the menu open, which shows the rest (together they must
# show every control), and with the longest kind of message, an upload's report of several files.
# None of them may move the picture.
MENU = "#bar-menu-toggle"
UPLOAD_REPORT = "; ".join(f"relief-{n}.rds: not a relief file: 12 bytes, a relief has 11616, "
                          "not copied" for n in range(1, 4))
TOP_BAR_STATES = {
    "as the page opens": (False, ""),
    "its menu open": (True, ""),
    "a long message": (False, UPLOAD_REPORT),
}
MENU_OPEN = f"document.querySelector('{MENU}').ariaExpanded === 'true'"
KEYS_WITH_THE_PICTURE = "document.activeElement.id === 'screen'"
# What closes the open menu: a tap on an element (at this fraction of its height, the picture's
# below the menu), and what must hold once the tap has done its work.
MENU_CLOSERS = {
    "a button of the menu": ("#keys-toggle", 0.5, "document.getElementById('commands').hidden"),
    "the picture": ("#screen", 0.9, "true"),
}


class LayoutTest(PhoneTest):
    def rect(self, selector):
        return self.browser.evaluate(f"""(() => {{
            const r = document.querySelector('{selector}').getBoundingClientRect();
            return [r.left, r.top, r.right, r.bottom]; }})()""")

    def tap(self, selector, at=0.5):
        left, top, right, bottom = self.rect(selector)
        tap(self.browser, (left + right) / 2, top + at * (bottom - top))

    def assertInside(self, rect, size, what):
        left, top, right, bottom = rect
        self.assertTrue(left >= 0 and top >= 0 and right <= size[0] + 0.5 and
                        bottom <= size[1] + 0.5, f"{what} at {rect} is outside {size}")

    def assertTargets(self, rects, size):
        """Each control a finger's size at least, and inside the viewport."""
        for name, left, top, width, height in rects:
            self.assertGreaterEqual(min(width, height), 44, name)
            self.assertInside([left, top, left + width, top + height], size, name)

    def open_menu(self):
        self.tap(MENU)
        self.browser.wait_for(MENU_OPEN, what="the menu open")
        self.browser.wait_for(KEYS_WITH_THE_PICTURE, what="the keys back with the program")

    def test_the_picture_and_the_bars_fit_upright_and_on_the_side(self):
        for size in (PORTRAIT, LANDSCAPE):
            shown = set()
            pictures = []
            for state, (menu_open, message) in TOP_BAR_STATES.items():
                with self.subTest(f"{size[0]} x {size[1]}, {state}"):
                    on_phone(self.browser, size)
                    self.browser.reload()
                    self.play(START)
                    self.browser.wait_for("Module.vrchovarFrame.height === 480")
                    if menu_open:
                        self.open_menu()
                    if message:
                        self.browser.evaluate(f"showStatus({message!r}, true)")
                    # The area is laid out at once, the picture in it at the next resize event.
                    pictures.append([self.rect("#area"), self.rect("#screen")])
                    self.assertEqual(pictures[-1], pictures[0], "the picture moved")
                    self.assertInside(self.rect("#screen"), size, "the picture")
                    self.assertInside(self.rect("#commands"), size, "the command bar")
                    canvas = self.rect("#screen")
                    bar = self.rect("#commands")
                    if size == PORTRAIT:
                        self.assertAlmostEqual(canvas[2] - canvas[0], size[0], delta=1)
                        self.assertGreaterEqual(bar[1], canvas[3] - 0.5,
                                                "the bar below the picture")
                    else:
                        self.assertGreaterEqual(bar[0], canvas[2] - 0.5,
                                                "the bar beside the picture")
                    buttons = self.browser.evaluate(BUTTON_RECTS)
                    self.assertEqual(len(buttons), 17)
                    self.assertTargets(buttons, size)
                    top_bar = self.browser.evaluate(TOP_BAR_RECTS)
                    self.assertTargets(top_bar, size)
                    self.assertEqual(self.browser.evaluate(SIDEWAYS_SCROLLERS), [])
                    shown |= {r[0] for r in top_bar}
            with self.subTest(f"{size[0]} x {size[1]}, every control of the top bar shown"):
                self.assertEqual(shown, set(self.browser.evaluate(TOP_BAR_IDS)))

    def test_the_menu_closes_after_a_tap_on_its_buttons_or_elsewhere_which_does_its_work(self):
        for name, (selector, at, done) in MENU_CLOSERS.items():
            with self.subTest(name):
                self.browser.reload()
                self.play(START)
                self.open_menu()
                self.tap(selector, at)
                self.browser.wait_for(f"!({MENU_OPEN}) && {done}", what="the menu closed")
                self.browser.wait_for(KEYS_WITH_THE_PICTURE, what="the keys back with the program")

    def test_the_start_up_text_is_at_least_9_css_pixels_high_upright(self):
        # The lowercase letters of the 8 x 16 font are 7 of the cell's 16 rows high.
        canvas = self.rect("#screen")
        self.assertEqual(self.browser.frame()[:2], (640, 400))
        x_height = 7 * (canvas[3] - canvas[1]) / 400
        self.assertGreaterEqual(x_height, 9)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:])
