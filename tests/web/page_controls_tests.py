#!/usr/bin/env python3
"""The page's own controls in headless Chromium: they never keep the program's keys, the pointer
over the picture gives the keys back, a desktop shows them all in the bar, the system's pointer is
hidden over the picture, and the screenshots' numbers go on across visits.

    page_controls_tests.py WEB_DIR REFERENCE_TOOL SAMPLES_DIR [unittest arguments]

(the arguments of page_tests.py, whose helpers it uses)."""
import sys
import unittest

from page_tests import LOAD_FIRST, START, PageTest

ACTIVE = "document.activeElement.id"


class PageControlsTest(PageTest):
    def test_a_key_typed_after_the_file_list_was_used_goes_to_the_program(self):
        self.play(START + LOAD_FIRST + ["text g", "wait 400"])
        triangles = self.browser.frame()
        self.play(["text g", "wait 400"])
        # The user picks a line of the file list, then types "g" and "r".
        self.browser.evaluate("const files = document.getElementById('files'); files.focus(); "
                              "files.value = 'hills.rds'; "
                              "files.dispatchEvent(new Event('change', {bubbles: true}))")
        self.browser.wait_for(f"{ACTIVE} === 'screen'", what="the keys back with the program")
        self.browser.evaluate("document.getElementById('files').focus()")
        self.play(["text g", "wait 400"])
        self.assertEqual(self.browser.evaluate(ACTIVE), "screen")
        self.assertEqual(self.browser.evaluate("document.getElementById('files').value"),
                         "hills.rds")
        self.assertSameFrame(self.browser.frame(), triangles)

    def test_a_button_once_clicked_gives_the_keys_back(self):
        self.play(START)
        self.browser.evaluate("document.getElementById('keys-toggle').click()")
        self.browser.wait_for(f"{ACTIVE} === 'screen'", what="the keys back with the program")

    def test_the_pointer_over_the_picture_gives_the_keys_back(self):
        self.play(START)
        self.browser.evaluate("document.getElementById('open').focus()")
        self.play(["move 300 -20", "move 300 300"])  # over the page's bar, then back
        self.browser.wait_for(f"{ACTIVE} === 'screen'", what="the keys back with the program")

    def test_on_a_desktop_every_control_stands_in_the_bar_in_one_row_without_a_menu(self):
        controls = self.browser.evaluate("""[...document.querySelectorAll(
            '#bar button, #bar select')].map((c) => [c.id, !!c.offsetParent,
                c.getBoundingClientRect().top, c.getBoundingClientRect().bottom])""")
        shown = [control for control in controls if control[1]]
        self.assertEqual([control[0] for control in shown],
                         [control[0] for control in controls if control[0] != "bar-menu-toggle"])
        # In one row, every control overlaps every other from top to bottom.
        self.assertLess(max(c[2] for c in shown), min(c[3] for c in shown), "one row")

    def test_no_system_pointer_over_the_picture(self):
        self.assertEqual(self.browser.evaluate(
            "getComputedStyle(document.getElementById('screen')).cursor"), "none")

    def test_screenshot_numbers_go_on_after_a_reload(self):
        self.play(START + ["key F5 ctrl", "wait 300"])
        self.browser.wait_for_download(self.browser.downloads / "vrchovar-0001.png")
        self.browser.reload()
        self.play(START + ["key F5 ctrl", "wait 300"])
        self.browser.wait_for_download(self.browser.downloads / "vrchovar-0002.png")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:])
