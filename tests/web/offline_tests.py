#!/usr/bin/env python3
"""The page installed and offline, in headless Chromium: after one visit it starts, saves and loads
with the server stopped, and a changed build replaces the cached one whole on a later visit.

    offline_tests.py WEB_DIR REFERENCE_TOOL SAMPLES_DIR [unittest arguments]

(the arguments of page_tests.py, whose helpers it uses)."""
import hashlib
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from devtools import Browser
from page_tests import AWAY, START, WEB_DIR, SAMPLES_DIR, Player

SOURCE_DIR = SAMPLES_DIR.parent
# Every file of the page in the worker's cache, and the worker in charge of the page.
CACHED_FILES = """(async () => {
    const names = await caches.keys();
    if (names.length !== 1) return null;
    const cache = await caches.open(names[0]);
    const files = {};
    for (const request of await cache.keys()) {
      const bytes = await (await cache.match(request)).arrayBuffer();
      const digest = await crypto.subtle.digest('SHA-256', bytes);
      files[new URL(request.url).pathname.slice(1)] =
          Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
    }
    return files;
})()"""
CONTROLLED = "!!navigator.serviceWorker.controller"
SAVE_AS_MINE = ["text r", "wait 300", "text s", "wait 400", "move 620 397", "press", "release",
                "wait 400", "text mine", "key Enter", "wait 400", AWAY, "wait 300"]
# hills, mine, ridges, ...: the second line of the chooser.
LOAD_MINE = ["text l", "wait 400", "move 520 316", "press", "release", "wait 400", AWAY,
             "wait 300"]


def folder_hashes(folder):
    hashes = {}
    for path in sorted(folder.rglob("*")):
        if path.is_file():
            hashes[path.relative_to(folder).as_posix()] = hashlib.sha256(path.read_bytes()).hexdigest()
    return hashes


def cacheable(hashes):
    """What the worker must hold of a folder: every file but itself, and the folder's own address
    (its index.html)."""
    files = {name: digest for name, digest in hashes.items() if name != "service_worker.js"}
    files[""] = files["index.html"]
    return files


class OfflineTest(unittest.TestCase):
    def open(self, folder):
        self.browser = Browser(folder)
        self.addCleanup(self.browser.close)
        self.browser.open()
        self.browser.wait_for(CONTROLLED, what="the service worker in charge of the page")

    def cached(self):
        return self.browser.evaluate(CACHED_FILES, awaited=True)

    def wait_for_cache(self, expected, what):
        deadline = time.monotonic() + 30
        while self.cached() != expected:
            if time.monotonic() > deadline:
                self.assertEqual(self.cached(), expected, what)
            time.sleep(0.1)

    def visit_again(self):
        """A new visit as a user makes it: a plain navigation, which the worker serves."""
        self.browser.page.send("Page.navigate", url=self.browser.server.address)
        self.browser.wait_for_program()

    def test_after_one_visit_the_page_starts_saves_and_loads_with_the_server_stopped(self):
        self.open(WEB_DIR)
        self.wait_for_cache(cacheable(folder_hashes(WEB_DIR)), "every file in the cache")
        self.browser.server.close()
        self.visit_again()
        self.assertEqual(self.browser.frame()[:2], (640, 400))
        player = Player(self.browser, {})
        player.play(START + SAVE_AS_MINE)
        saved = self.browser.frame()
        self.browser.wait_for("vrchovarPage.visibleFiles().includes('mine.rds')")
        player.play(["text r", "wait 300"] + LOAD_MINE)
        self.assertEqual(self.browser.frame(), saved)

    def test_a_changed_build_replaces_the_cached_files_whole_on_a_later_visit(self):
        scratch = pathlib.Path(tempfile.mkdtemp(prefix="vrchovar-offline-test-"))
        self.addCleanup(shutil.rmtree, scratch, ignore_errors=True)
        page = scratch / "web"
        shutil.copytree(WEB_DIR, page)
        self.open(page)
        first = folder_hashes(page)
        self.wait_for_cache(cacheable(first), "the first build in the cache")
        # A changed program, and its worker written as the build writes it.
        with open(page / "vrchovar.js", "a") as program:
            program.write("\n// a changed build\n")
        subprocess.run(["cmake", f"-DPAGE_DIR={page}",
                        f"-DTEMPLATE={SOURCE_DIR / 'web' / 'service_worker.js'}",
                        "-P", str(SOURCE_DIR / "web" / "write_service_worker.cmake")], check=True)
        second = folder_hashes(page)
        self.assertNotEqual(second["service_worker.js"], first["service_worker.js"])
        self.visit_again()
        self.browser.wait_for("!document.getElementById('update').hidden",
                              what="the notice of the new build")
        self.browser.evaluate("window.oldPage = true; "
                              "document.getElementById('update-reload').click()")
        self.browser.wait_for("!window.oldPage", what="the page loaded again")
        self.browser.wait_for_program()
        self.assertEqual(self.cached(), cacheable(second))
        program = self.browser.evaluate("fetch('vrchovar.js').then((r) => r.text())", awaited=True)
        self.assertTrue(program.endswith("// a changed build\n"))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:])
