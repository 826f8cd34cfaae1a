#!/usr/bin/env python3
"""The program in a web page, driven in headless Chromium through the DevTools protocol.

    page_tests.py WEB_DIR REFERENCE_TOOL SAMPLES_DIR [unittest arguments]

WEB_DIR is the built page (make web), REFERENCE_TOOL the desktop program on the scripted host
(vrchovar_reference_frames), which shows the frames the page must show for the same input."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from devtools import COMMAND_TIMEOUT, Browser

WEB_DIR, REFERENCE_TOOL, SAMPLES_DIR = (pathlib.Path(a) for a in sys.argv[1:4])
# The gap between two steps, as the scripted host has it between two of its steps.
STEP_GAP = 0.06
# How long a frame may take to settle into the expected one.
SETTLE_TIMEOUT = 10

# Where things are on the 640 x 480 screen.
AWAY = "move 4 4"
LOAD_FIRST = ["text l", "wait 400", "move 520 305", "press", "release", "wait 400", AWAY,
              "wait 300"]
START = [AWAY, "key Space", "wait 300"]


def drag(x, y, rise):
    steps = [f"move {x} {y}", "press"]
    steps += [f"move {x} {y - min(step + 3, rise)}" for step in range(1, rise + 1, 4)]
    return steps + ["release", AWAY, "wait 300"]


# The frames that must match the desktop's: each script starts at the start-up screen.
FRAME_CASES = {
    "startup": [AWAY, "wait 300", "snap startup"],
    "wireframe": START + LOAD_FIRST + ["snap wireframe"],
    "triangles": START + LOAD_FIRST + ["text g", "wait 300", "snap triangles"],
    "help": START + LOAD_FIRST + ["text h", "wait 400", "snap help"],
    "chooser": START + ["text l", "wait 400", "move 560 250", "wait 200", "snap chooser"],
    "view_mode": START + LOAD_FIRST + ["key Enter", "wait 400", "snap view_mode"],
    "edit_drag": START + ["text g", "wait 300"] + drag(360, 300, 40) + ["snap edit_drag"],
    "view_drag": START + LOAD_FIRST + ["key Enter", "wait 400"] + drag(500, 400, 30) +
                 ["snap view_drag"],
    # Held, the pointer is followed over the page's bar above the picture, released there.
    "drag_outside": START + ["text g", "wait 300", "move 360 300", "press", "move 360 150",
                             "move 360 -5", "release", AWAY, "wait 300", "snap drag_outside"],
}


def read_ppm(path):
    data = path.read_bytes()
    header = data.split(b"\n", 3)
    width, height = (int(n) for n in header[1].split())
    return width, height, header[3]


def differing_pixels(a, b):
    if a[:2] != b[:2]:
        return f"size {a[0]} x {a[1]} against {b[0]} x {b[1]}"
    count = sum(1 for i in range(0, len(a[2]), 3) if a[2][i:i + 3] != b[2][i:i + 3])
    return count


class Player:
    """Plays a script's steps in the page, as the reference tool plays them on the desktop."""

    def __init__(self, browser, snaps):
        self.browser = browser
        self.snaps = snaps
        self.pointer = (0, 0)
        self.buttons = 0

    def play(self, steps):
        for step in steps:
            verb, _, rest = step.partition(" ")
            getattr(self, verb)(rest)
            time.sleep(STEP_GAP)

    def key(self, rest):
        name, *modifiers = rest.split()
        self.browser.key(name, *modifiers)

    def text(self, rest):
        self.browser.type_text(rest)

    def move(self, rest):
        self.pointer = tuple(int(n) for n in rest.split())
        self.browser.mouse("mouseMoved", *self.pointer, self.buttons)

    def press(self, _):
        self.buttons = 1
        self.browser.mouse("mousePressed", *self.pointer, self.buttons)

    def release(self, _):
        self.buttons = 0
        self.browser.mouse("mouseReleased", *self.pointer, self.buttons)

    def wait(self, rest):
        time.sleep(int(rest) / 1000)

    def language(self, _):
        """The page chose the language before the run; the reference tool runs in it."""

    def snap(self, name):
        expected = self.snaps[name]
        deadline = time.monotonic() + SETTLE_TIMEOUT
        while True:
            shown = self.browser.frame()
            if shown == expected or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        if shown != expected:
            raise AssertionError(f"{name}: {differing_pixels(shown, expected)} pixels differ from "
                                 "the desktop")


def reference_frames(steps, folder):
    folder.mkdir(parents=True)
    script = folder / "script.txt"
    script.write_text("\n".join(steps) + "\n")
    subprocess.run([str(REFERENCE_TOOL), str(SAMPLES_DIR), str(script), str(folder)], check=True,
                   timeout=120)
    return {path.stem: read_ppm(path) for path in folder.glob("*.ppm")}


class PageTest(unittest.TestCase):
    def setUp(self):
        self.browser = Browser(WEB_DIR)
        self.addCleanup(self.browser.close)
        self.browser.open()
        self.scratch = pathlib.Path(tempfile.mkdtemp(prefix="vrchovar-page-test-"))
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)

    def play(self, steps):
        Player(self.browser, {}).play(steps)

    def assertSameFrame(self, shown, expected):
        if shown != expected:
            self.fail(f"{differing_pixels(shown, expected)} pixels differ")


class FramesTest(PageTest):
    def test_frames_match_the_desktop(self):
        for name, steps in FRAME_CASES.items():
            with self.subTest(name):
                self.browser.reload()
                snaps = reference_frames(steps, self.scratch / name)
                Player(self.browser, snaps).play(steps)

    def test_a_hidpi_screen_gets_whole_device_pixels_and_the_same_frames(self):
        self.browser.page.send("Emulation.setDeviceMetricsOverride", width=Browser.WIDTH,
                               height=Browser.HEIGHT, deviceScaleFactor=2, mobile=False)
        self.browser.reload()
        steps = FRAME_CASES["chooser"]
        Player(self.browser, reference_frames(steps, self.scratch / "hidpi")).play(steps)
        left, top, width, height, _, _ = self.browser.canvas_rect()
        buffer = self.browser.evaluate("[document.getElementById('screen').width, "
                                       "document.getElementById('screen').height]")
        # The largest 4:3 area in device pixels, and the smallest whole factor of 640 x 480 that
        # reaches it.
        self.assertEqual((width * 2, height * 2), (2560, 1920))
        self.assertEqual(buffer, [2560, 1920])


class FilesTest(PageTest):
    def files(self):
        return self.browser.evaluate("vrchovarPage.visibleFiles()")

    def file_bytes(self, name):
        return bytes(self.browser.evaluate(f"Array.from(FS.readFile('/reliefs/{name}'))"))

    def test_samples_are_there_on_the_first_visit(self):
        self.assertEqual(self.files(), sorted(p.name for p in SAMPLES_DIR.iterdir()))
        self.assertEqual(self.file_bytes("hills.rds"), (SAMPLES_DIR / "hills.rds").read_bytes())

    def test_a_saved_relief_is_there_after_a_reload(self):
        self.play(START + ["text r", "wait 300", "text s", "wait 400", "move 620 397", "press",
                           "release", "wait 400", "text mine", "key Enter", "wait 400", AWAY,
                           "wait 300"])
        before = self.browser.frame()
        self.browser.wait_for("vrchovarPage.visibleFiles().includes('mine.rds')")
        saved = self.file_bytes("mine.rds")
        self.browser.reload()
        self.assertIn("mine.rds", self.files())
        self.assertEqual(self.file_bytes("mine.rds"), saved)
        # hills, mine, ridges, ...: the second line of the chooser.
        self.play(START + ["text l", "wait 400", "move 520 316", "press", "release", "wait 400",
                           AWAY, "wait 300"])
        self.assertSameFrame(self.browser.frame(), before)
        # The download is the file byte for byte.
        self.browser.evaluate("document.getElementById('files').value = 'mine.rds'; "
                              "document.getElementById('download').click()")
        downloaded = self.browser.downloads / "mine.rds"
        self.browser.wait_for_download(downloaded)
        self.assertEqual(downloaded.read_bytes(), saved)

    def upload(self, *paths):
        document = self.browser.page.send("DOM.getDocument")
        node = self.browser.page.send("DOM.querySelector", nodeId=document["root"]["nodeId"],
                                      selector="#upload")
        self.browser.page.send("DOM.setFileInputFiles", nodeId=node["nodeId"],
                               files=[str(p) for p in paths])

    def test_an_uploaded_file_loads(self):
        self.play(START + LOAD_FIRST)
        hills = self.browser.frame()
        copy = self.scratch / "aaa.rds"
        copy.write_bytes((SAMPLES_DIR / "ridges.rds").read_bytes())
        self.upload(copy)
        self.browser.wait_for("vrchovarPage.visibleFiles().includes('aaa.rds')")
        self.assertEqual(self.file_bytes("aaa.rds"), copy.read_bytes())
        self.play(LOAD_FIRST)  # aaa.rds is now the first line
        self.assertNotEqual(self.browser.frame()[2], hills[2])
        self.play(["text l", "wait 400", "move 520 316", "press", "release", "wait 400", AWAY,
                   "wait 300"])  # hills.rds again
        self.assertSameFrame(self.browser.frame(), hills)

    def test_a_file_that_does_not_load_keeps_the_relief_and_says_why(self):
        self.play(START + LOAD_FIRST)
        hills = self.browser.frame()
        # Put in the storage as another program might leave it: an upload refuses it.
        self.browser.evaluate("vrchovarStore.add('/reliefs/broken.rds', "
                              "new TextEncoder().encode('not a relief'))", awaited=True)
        self.play(["text l", "wait 400", "move 520 305", "press", "release", "wait 400", AWAY,
                   "wait 300"])  # broken.rds, the first line
        self.assertNotEqual(self.browser.frame()[2], hills[2], "no message shown")
        self.play(["key Space", "wait 400"])
        self.assertSameFrame(self.browser.frame(), hills)
        self.assertEqual(self.file_bytes("broken.rds"), b"not a relief")

    def test_uploads_that_do_not_fit_are_refused_or_renamed(self):
        other = self.scratch / "notes.txt"
        other.write_text("not a relief")
        same_name = self.scratch / "hills.rds"
        same_name.write_bytes((SAMPLES_DIR / "ridges.rds").read_bytes())
        self.upload(other, same_name)
        status = self.browser.wait_for("document.getElementById('status').textContent")
        self.assertIn("notes.txt: not a .rds file", status)
        self.assertIn("hills.rds added as hills-2.rds", status)
        self.assertEqual(self.file_bytes("hills.rds"), (SAMPLES_DIR / "hills.rds").read_bytes())
        self.assertEqual(self.file_bytes("hills-2.rds"), same_name.read_bytes())


class ControlsTest(PageTest):
    def test_ctrl_f5_downloads_the_screenshot_and_the_program_sees_nothing(self):
        self.play(START + LOAD_FIRST)
        shown = self.browser.frame()
        self.play(["key F5 ctrl", "wait 300"])
        shot = self.browser.downloads / "vrchovar-0001.png"
        self.browser.wait_for_download(shot)
        header = shot.read_bytes()[:24]
        self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual((int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")),
                         (640, 480))
        self.assertSameFrame(self.browser.frame(), shown)

    def test_alt_enter_toggles_fullscreen_and_the_program_sees_nothing(self):
        self.play(START)
        shown = self.browser.frame()
        fullscreen = "String(document.fullscreenElement && document.fullscreenElement.id)"
        self.play(["key Enter alt"])
        self.browser.wait_for(f"{fullscreen} === 'area'", what="fullscreen")
        # The whole screen's height now: the picture is laid out again, centred in it.
        self.browser.wait_for(f"document.getElementById('screen').getBoundingClientRect().top "
                              f"=== ({Browser.HEIGHT} - 960) / 2", what="the picture laid out")
        self.play(["key Enter alt"])
        self.browser.wait_for(f"{fullscreen} === 'null'", what="the end of fullscreen")
        self.assertSameFrame(self.browser.frame(), shown)

    def test_the_page_says_when_the_program_has_lost_the_keyboard(self):
        hint = "!document.getElementById('hint').hidden"
        self.assertFalse(self.browser.evaluate(hint))
        self.browser.evaluate("document.getElementById('open').focus()")
        self.assertTrue(self.browser.evaluate(hint))
        self.play(["move 300 300", "press", "release"])
        self.browser.wait_for(f"!({hint}) && document.activeElement.id === 'screen'",
                              what="the focus back on the picture")

    def test_escape_ends_the_program_and_the_page_says_so(self):
        self.play(START + ["key Escape"])
        text = self.browser.wait_for(
            "!document.getElementById('message').hidden && "
            "document.getElementById('message-text').textContent")
        self.assertEqual(text, "Vrchovar has ended.")
        self.browser.evaluate("window.endedPage = true; document.getElementById('restart').click()")
        self.browser.wait_for("!window.endedPage", what="the page to load again")
        self.browser.wait_for_program()
        self.assertTrue(self.browser.evaluate("document.getElementById('message').hidden"))


class TitleTest(PageTest):
    def test_the_document_title_names_the_relief_and_marks_it_changed(self):
        def title_becomes(title):
            self.browser.wait_for(f"document.title === {title!r}", what=f"the title {title!r}")

        title_becomes("Vrchovar")
        self.play(START + LOAD_FIRST)
        title_becomes("hills.rds - Vrchovar")
        self.play(["text r", "wait 300"])
        title_becomes("*hills.rds - Vrchovar")
        self.play(["key Z ctrl", "wait 300"])
        title_becomes("hills.rds - Vrchovar")
        self.play(["key Y ctrl", "wait 300"])
        title_becomes("*hills.rds - Vrchovar")


class LanguageTest(PageTest):
    def language_shown(self):
        return self.browser.evaluate("document.getElementById('language').value")

    def wait_for_the_page_to_load_again(self):
        """The old page is marked; the page's own reload may end an evaluation half way."""
        deadline = time.monotonic() + COMMAND_TIMEOUT
        while True:
            try:
                if not self.browser.evaluate("window.oldPage === true"):
                    break
            except RuntimeError:
                pass
            if time.monotonic() > deadline:
                self.fail("the page did not load again")
            time.sleep(0.1)
        self.browser.wait_for_program()

    def test_a_language_chosen_starts_the_program_in_it_and_is_remembered(self):
        self.assertEqual(self.language_shown(), "cs")
        self.browser.evaluate("window.oldPage = true; "
                              "const menu = document.getElementById('language'); "
                              "menu.value = 'en'; menu.dispatchEvent(new Event('change'))")
        self.wait_for_the_page_to_load_again()
        steps = ["language en", AWAY, "wait 300", "snap startup"]
        english = reference_frames(steps, self.scratch / "english")
        Player(self.browser, english).play(steps)
        self.assertEqual(self.language_shown(), "en")
        self.browser.reload()
        Player(self.browser, english).play(steps)
        self.assertEqual(self.language_shown(), "en")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:])
