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


class Finger(Player):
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
    steps = [f"move {x} {y}", "press"]
    steps += [f"move {x} {y - min(step + 3, rise)}" for step in range(1, rise + 1, 4)]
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


class TouchTest(PageTest):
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
                for player_class in (Player, Finger):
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


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:])
