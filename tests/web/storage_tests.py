#!/usr/bin/env python3
"""The page's files in the browser's storage, in headless Chromium: several tabs on one storage,
leaving the page, storage that is full, missing or failing, and uploads.

    storage_tests.py WEB_DIR REFERENCE_TOOL SAMPLES_DIR [unittest arguments]

The arguments are those of page_tests.py, whose steps these tests play. Each test starts a fresh
browser profile; a tab of its own on the page's origin reads IndexedDB directly."""
import base64
import contextlib
import pathlib
import sys
import unittest

import page_tests
from devtools import Browser
from page_tests import AWAY, SAMPLES_DIR, START

RECOVERY = "/state/vrchovar/recovery/"
SAMPLE_NAMES = sorted(p.name for p in SAMPLES_DIR.iterdir())
# A relief of heights that no sample has: the generator's, at the press of r.
GENERATE = ["text r", "wait 300"]
EDIT_DRAG = ["text g", "wait 300"] + page_tests.drag(360, 300, 40)

READ_RECORDS = """new Promise((resolve, reject) => {
  const request = indexedDB.open('vrchovar');
  request.onerror = () => reject(request.error);
  request.onsuccess = () => {
    const records = {};
    const cursor = request.result.transaction('files').objectStore('files').openCursor();
    cursor.onsuccess = () => {
      const at = cursor.result;
      if (!at) return resolve(records);
      if (at.value && at.value.bytes) {
        let text = '';
        for (const byte of at.value.bytes) text += String.fromCharCode(byte);
        records[at.key] = btoa(text);
      }
      at.continue();
    };
  };
})"""

# The files as an earlier build of the page kept them: one database per folder, as emscripten's
# file system sync writes it; the samples were given, and the user then removed all but one.
EARLIER_FILES = """new Promise((resolve, reject) => {
  const request = indexedDB.open('/reliefs', 21);
  request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA');
  request.onsuccess = () => {
    const transaction = request.result.transaction('FILE_DATA', 'readwrite');
    const files = transaction.objectStore('FILE_DATA');
    const bytes = Uint8Array.from(atob('BYTES'), (c) => c.charCodeAt(0));
    files.put({timestamp: new Date(), mode: 0o40777}, '/reliefs');
    files.put({timestamp: new Date(), mode: 0o100644, contents: bytes}, '/reliefs/mine.rds');
    files.put({timestamp: new Date(), mode: 0o100644, contents: bytes},
              '/reliefs/.vrchovar-a1b2c3');
    files.put({timestamp: new Date(), mode: 0o100644, contents: new Uint8Array(0)},
              '/reliefs/.samples-given');
    transaction.oncomplete = () => { request.result.close(); resolve(true); };
    transaction.onerror = () => reject(transaction.error);
  };
})"""

# Scripts that run before the page's own, each taking IndexedDB away in its own way.
NO_INDEXED_DB = {
    "open throws": "IDBFactory.prototype.open = function () { "
                   "throw new DOMException('The user denied access', 'SecurityError'); };",
    "open fails late": "IDBFactory.prototype.open = function () { "
                       "const request = {result: undefined, error: null}; "
                       "setTimeout(() => { request.error = new DOMException("
                       "'The database is broken', 'UnknownError'); "
                       "if (request.onerror) request.onerror({target: request}); }, 200); "
                       "return request; };",
    "indexedDB undefined": "Object.defineProperty(window, 'indexedDB', "
                           "{value: undefined, configurable: true});",
}


NOVY = "move 620 397"


def chooser_steps(key):
    """Opening the chooser, from the main loop."""
    return ["mark", f"text {key}", "changed", "wait 200"]


def pick_steps(where):
    """A click in the chooser that closes it."""
    return [where, "mark", "press", "release", "changed", "wait 400", AWAY, "wait 300"]


def save_steps(name):
    """Saving under a new name through "Novy", from the main loop."""
    return chooser_steps("s") + [NOVY, "mark", "press", "release", "changed", "wait 200",
                                 f"text {name}", "key Enter", "wait 400", AWAY, "wait 300"]


def save_over_steps(line):
    """Saving over the file on this line of the chooser (0 is the first)."""
    return chooser_steps("s") + pick_steps(f"move 520 {305 + 11 * line}")


def load_steps(line):
    return chooser_steps("l") + pick_steps(f"move 520 {305 + 11 * line}")


CHOOSER_AND_BACK = chooser_steps("l") + ["mark", "key Escape", "changed", "wait 300"]

# A digest of the program's frame, the pointer's arrow included.
FRAME_DIGEST = """(() => {
  const data = Module.vrchovarFrame.getContext('2d').getImageData(
      0, 0, Module.vrchovarFrame.width, Module.vrchovarFrame.height).data;
  let digest = 2166136261;
  for (let i = 0; i < data.length; i += 4) {
    digest = Math.imul(digest ^ (data[i] | data[i + 1] << 8 | data[i + 2] << 16), 16777619);
  }
  return data.length + ':' + (digest >>> 0);
})()"""


class Player(page_tests.Player):
    """The steps of page_tests.py, and two that wait for the program: "mark" notes the frame shown,
    "changed" waits until the program shows another."""

    def mark(self, _):
        self.marked = self.browser.evaluate(FRAME_DIGEST)

    def changed(self, _):
        self.browser.wait_for(f"{FRAME_DIGEST} !== '{self.marked}'",
                              what="the program to show another frame")


class StorageTest(unittest.TestCase):
    def setUp(self):
        self.browser = None

    @contextlib.contextmanager
    def fresh_browser(self):
        """A browser on a fresh profile for one case, closed after it."""
        self.browser = Browser(page_tests.WEB_DIR)
        try:
            yield self.browser
        finally:
            self.browser.close()

    def open_tab(self, tab=None):
        tab = tab or self.browser.new_tab()
        tab.open()
        return tab

    def play(self, tab, steps):
        Player(tab, {}).play(steps)

    def records(self):
        """Every record of the page's storage, read by a tab of its own: path: bytes."""
        reader = self.browser.new_tab()
        try:
            reader.page.send("Page.navigate", url=reader.address + "no-page-here")
            reader.wait_for("document.readyState === 'complete'")
            found = reader.evaluate(READ_RECORDS, awaited=True)
        finally:
            self.browser.close_tab(reader)
        return {path: base64.b64decode(text) for path, text in found.items()}

    def file_in(self, tab, path):
        return bytes(tab.evaluate(f"Array.from(FS.readFile('{path}'))"))

    def changed_relief(self, tab):
        """The program's relief as the page would keep it."""
        return bytes(tab.evaluate("Array.from(vrchovarLeaving.changedRelief() || [])"))

    def wait_saved(self, tab, name):
        tab.wait_for(f"FS.analyzePath('/reliefs/{name}').exists", what=f"{name} saved")
        return self.file_in(tab, "/reliefs/" + name)

    def kept(self, records, occasion):
        return [bytes_ for path, bytes_ in records.items()
                if path.startswith(RECOVERY) and path.endswith(f"-{occasion}.rds")]

    def assertSamplesIntact(self, records):
        for name in SAMPLE_NAMES:
            self.assertEqual(records.get("/reliefs/" + name), (SAMPLES_DIR / name).read_bytes(),
                             name)

    def assertNoStrayFiles(self, records):
        self.assertEqual([p for p in records if "/." in p], [])


class TwoTabsTest(StorageTest):
    """Tab B opens first; tab A saves; then B does something. Nothing either saved is lost."""

    CASES = {
        "B saves another name": save_steps("bbb"),
        "B only loads a file": load_steps(1),
        "B only opens the chooser and leaves it": CHOOSER_AND_BACK,
    }

    def test_no_tab_removes_what_another_saved(self):
        for case, steps in self.CASES.items():
            with self.subTest(case), self.fresh_browser():
                b = self.open_tab(self.browser)
                a = self.open_tab()
                self.play(a, START + GENERATE + save_steps("aaa"))
                saved_by_a = self.wait_saved(a, "aaa.rds")
                self.play(b, START + GENERATE + steps)
                if "bbb" in " ".join(steps):
                    saved_by_b = self.wait_saved(b, "bbb.rds")
                else:
                    saved_by_b = None
                # The program's own listing in B brought in what A saved.
                if steps is CHOOSER_AND_BACK:
                    self.assertTrue(b.evaluate("FS.analyzePath('/reliefs/aaa.rds').exists"))
                # B's list of files sees it.
                b.evaluate("vrchovarPage.refreshFileList()", awaited=True)
                self.assertIn("aaa.rds", b.evaluate("vrchovarPage.visibleFiles()"))
                records = self.records()
                self.assertEqual(records.get("/reliefs/aaa.rds"), saved_by_a)
                if saved_by_b is not None:
                    self.assertEqual(records.get("/reliefs/bbb.rds"), saved_by_b)
                self.assertSamplesIntact(records)
                self.assertNoStrayFiles(records)

    def test_a_recovery_file_of_one_tab_outlives_a_save_in_another(self):
        with self.fresh_browser():
            self.check_recovery_file_outlives_a_save()

    def check_recovery_file_outlives_a_save(self):
        b = self.open_tab(self.browser)
        a = self.open_tab()
        self.play(a, START + EDIT_DRAG)
        edited = self.changed_relief(a)
        self.play(a, ["key Escape"])
        a.wait_for("page.ended")
        self.play(b, START + GENERATE + save_steps("bbb"))
        saved_by_b = self.wait_saved(b, "bbb.rds")
        records = self.records()
        self.assertEqual(self.kept(records, "quit"), [edited])
        self.assertEqual(records.get("/reliefs/bbb.rds"), saved_by_b)

    def test_the_later_of_two_saves_of_one_name_wins_and_the_earlier_is_kept(self):
        with self.fresh_browser():
            self.check_two_saves_of_one_name()

    def check_two_saves_of_one_name(self):
        b = self.open_tab(self.browser)
        a = self.open_tab()
        self.play(a, START + GENERATE + save_steps("same"))
        saved_by_a = self.wait_saved(a, "same.rds")
        self.play(b, START + GENERATE + save_steps("same"))
        b.wait_for(f"!vrchovarLeaving.changedRelief()", what="B's save")
        saved_by_b = self.file_in(b, "/reliefs/same.rds")
        self.assertNotEqual(saved_by_a, saved_by_b)
        records = self.records()
        self.assertEqual(records.get("/reliefs/same.rds"), saved_by_b)
        self.assertEqual(self.kept(records, "overwritten-same"), [saved_by_a])
        # A sees B's file now.
        a.evaluate("vrchovarPage.refreshFileList()", awaited=True)
        self.assertEqual(self.file_in(a, "/reliefs/same.rds"), saved_by_b)


class LeavingTest(StorageTest):
    """Each way a page can end, after each kind of change: the relief is in the recovery folder
    at the next start and Restore brings it back; without a change nothing is kept."""

    # Each way of leaving, and the page of the next start: the reloaded page itself, else a new tab.
    LEAVES = {
        "reload": lambda test, tab: test.reloaded(tab),
        "close": lambda test, tab: test.browser.close_tab(tab) or test.open_tab(),
        "navigate away": lambda test, tab: tab.leave(
            lambda: tab.page.send("Page.navigate", url=tab.address + "no-page-here"))
        or test.open_tab(),
    }
    CHANGES = {"a drag": EDIT_DRAG, "r": GENERATE, "no change": []}

    def test_leaving_keeps_an_edited_relief(self):
        for leave_name, leave in self.LEAVES.items():
            for change_name, change in self.CHANGES.items():
                with self.subTest(leave=leave_name, change=change_name), self.fresh_browser():
                    self.check_leaving(leave, change)

    def reloaded(self, tab):
        tab.reload()
        return tab

    def check_leaving(self, leave, change):
        self.open_tab(self.browser)  # the first tab stays, so that the browser does
        tab = self.open_tab()
        self.play(tab, START + load_steps(0) + change)
        relief = self.changed_relief(tab)
        self.assertEqual(len(relief), 11616 if change else 0)
        asked = tab.page.dialogs
        again = leave(self, tab)
        if leave is not self.LEAVES["close"]:
            self.assertEqual([d.get("type") for d in asked], ["beforeunload"] if change else [],
                             "the leave-page question")
        kept = self.kept(self.records(), "quit")
        self.assertEqual(kept, [relief] if change else [])
        notice = again.evaluate("document.getElementById('status').textContent")
        if not change:
            self.assertNotIn("kept since your last visit", notice)
            return
        self.assertIn("A relief was kept since your last visit", notice)
        again.evaluate("document.querySelector('#status a').click()")
        again.wait_for("document.querySelectorAll('#recovered-list li').length === 1")
        again.evaluate("[...document.querySelectorAll('#recovered-list li button')]"
                       ".find((b) => b.textContent === 'Restore').click()")
        again.wait_for("FS.analyzePath('/reliefs/recovered.rds').exists")
        self.assertEqual(self.records().get("/reliefs/recovered.rds"), relief)
        self.assertIn("recovered.rds", again.evaluate("vrchovarPage.visibleFiles()"))


class QuotaTest(StorageTest):
    """Storage that is full: set before the page's first visit, as the browser then holds it."""

    QUOTAS = [30_000, 70_000]

    def test_a_save_that_does_not_fit_fails_and_keeps_everything(self):
        for quota in self.QUOTAS:
            with self.subTest(quota=quota), self.fresh_browser():
                self.check_quota(quota)

    def check_quota(self, quota):
        tab = self.browser
        origin = tab.address.rstrip("/")
        tab.page.send("Storage.overrideQuotaForOrigin", origin=origin, quotaSize=quota)
        tab.open()
        before = self.records()
        self.play(tab, START)
        failed = None
        for name in ["aaa", "bbb", "ccc", "ddd", "eee"]:
            self.play(tab, GENERATE + save_steps(name))
            tab.wait_for(f"FS.analyzePath('/reliefs/{name}.rds').exists || "
                         "page.stderr.some((line) => line.includes('DOS error'))")
            if not tab.evaluate(f"FS.analyzePath('/reliefs/{name}.rds').exists"):
                failed = name
                break
        self.assertIsNotNone(failed, "no save ever failed")
        self.assertIn("save failed (DOS error 101)", tab.evaluate("page.stderr.join('\\n')"))
        self.assertIn("did not keep", tab.evaluate("document.getElementById('status').textContent"))
        unsaved = self.changed_relief(tab)
        tab.evaluate("document.querySelector('#status a').click()")
        self.browser.wait_for_download(self.browser.downloads / "relief.rds")
        self.assertEqual((self.browser.downloads / "relief.rds").read_bytes(), unsaved)
        shown = tab.frame()
        self.play(tab, ["key Space", "wait 400"])  # the message goes at a key
        self.assertNotEqual(tab.frame()[2], shown[2])
        # A save over a file that is there fails the same way and keeps it.
        listed = tab.evaluate("vrchovarPage.visibleFiles()")
        over = next(name for name in listed if "/reliefs/" + name in before)
        self.play(tab, GENERATE + save_over_steps(listed.index(over)))
        tab.wait_for("page.stderr.filter((line) => line.includes('DOS error 101')).length === 2")
        self.play(tab, ["key Space", "wait 400"])
        records = self.records()
        self.assertEqual(records.get("/reliefs/" + over), before.get("/reliefs/" + over))
        self.assertNotIn(f"/reliefs/{failed}.rds", records)
        self.assertNoStrayFiles(records)
        self.assertEqual(
            tab.evaluate("FS.readdir('/reliefs').filter((n) => n.startsWith('.vrchovar'))"), [])
        # With room again, the same save succeeds.
        tab.page.send("Storage.overrideQuotaForOrigin", origin=origin)
        self.play(tab, save_steps(failed))
        saved = self.wait_saved(tab, failed + ".rds")
        self.assertEqual(self.records().get(f"/reliefs/{failed}.rds"), saved)


# Writes that never finish while window.stallWrites is set: each one keeps asking for a record.
STALLED_WRITES = """
window.stallWrites = false;
const openTransaction = IDBDatabase.prototype.transaction;
IDBDatabase.prototype.transaction = function (names, mode) {
  const opened = openTransaction.call(this, names, mode);
  if (mode === 'readwrite' && window.stallWrites) {
    const records = opened.objectStore(names);
    const again = () => { try { records.get('#stalled').onsuccess = again; } catch (ended) {} };
    again();
  }
  return opened;
};"""


class StalledStorageTest(StorageTest):
    def test_a_save_whose_transaction_does_not_finish_fails_and_keeps_the_old_file(self):
        with self.fresh_browser() as tab:
            tab.page.send("Page.addScriptToEvaluateOnNewDocument", source=STALLED_WRITES)
            tab.open()
            self.play(tab, START + load_steps(0) + GENERATE)
            tab.evaluate("window.stallWrites = true")
            self.play(tab, save_over_steps(0))  # hills.rds
            tab.wait_for("page.stderr.some((line) => line.includes('save failed'))", timeout=60)
            self.assertIn("did not finish in time",
                          tab.evaluate("document.getElementById('status').textContent"))
            self.play(tab, ["key Space", "wait 400"])
            tab.evaluate("window.stallWrites = false")
            records = self.records()
            self.assertEqual(records["/reliefs/hills.rds"], (SAMPLES_DIR / "hills.rds").read_bytes())
            self.assertEqual(self.file_in(tab, "/reliefs/hills.rds"),
                             (SAMPLES_DIR / "hills.rds").read_bytes())
            self.assertNoStrayFiles(records)


class NoStorageTest(StorageTest):
    def test_without_indexeddb_the_program_runs_with_its_files_in_memory(self):
        for case, script in NO_INDEXED_DB.items():
            with self.subTest(case), self.fresh_browser():
                tab = self.browser
                tab.page.send("Page.addScriptToEvaluateOnNewDocument", source=script)
                tab.open()
                notice = tab.wait_for("document.getElementById('status').textContent")
                self.assertIn("nothing saved will outlive the page", notice)
                self.assertEqual(tab.evaluate("vrchovarPage.visibleFiles()"), SAMPLE_NAMES)
                self.play(tab, START + GENERATE + save_steps("mine"))
                saved = self.wait_saved(tab, "mine.rds")
                tab.evaluate("document.getElementById('files').value = 'mine.rds'; "
                             "document.getElementById('download').click()")
                downloaded = self.browser.downloads / "mine.rds"
                self.browser.wait_for_download(downloaded)
                self.assertEqual(downloaded.read_bytes(), saved)
                # "Start again" after Esc starts the program the same way.
                self.play(tab, ["key Escape"])
                tab.wait_for("page.ended")
                tab.leave(lambda: tab.evaluate("document.getElementById('restart').click()"))
                tab.wait_for_program()
                self.assertIn("nothing saved will outlive the page",
                              tab.evaluate("document.getElementById('status').textContent"))


class FolderTest(StorageTest):
    # persist()'s answer: what the storage line then says.
    PERSIST_ANSWERS = {True: "kept until you delete it",
                       False: "may clear it when space runs low (it refused to keep it)"}

    def test_the_first_save_asks_the_browser_to_keep_the_files_and_shows_its_answer(self):
        for answer, said in self.PERSIST_ANSWERS.items():
            with self.subTest(answer=answer), self.fresh_browser() as tab:
                tab.page.send("Page.addScriptToEvaluateOnNewDocument", source=(
                    "window.persistAsked = 0; let granted = false; "
                    "navigator.storage.persisted = async () => granted; "
                    "navigator.storage.persist = async () => { persistAsked += 1; "
                    f"granted = {'true' if answer else 'false'}; return granted; }};"))
                tab.open()
                line = "document.getElementById('storage').textContent"
                self.assertIn("may clear it when space runs low", tab.wait_for(line))
                self.play(tab, START + GENERATE + save_steps("aaa"))
                self.wait_saved(tab, "aaa.rds")
                tab.wait_for(f"{line}.includes('{said}')", what=said)
                self.assertRegex(tab.evaluate(line), r"[\d.]+ [KMG]?B used, [\d.]+ [KMG]B left")
                self.play(tab, GENERATE + save_steps("bbb"))
                self.wait_saved(tab, "bbb.rds")
                self.assertEqual(tab.evaluate("persistAsked"), 1)

    def test_the_files_an_earlier_build_kept_are_there(self):
        with self.fresh_browser() as tab:
            relief = (SAMPLES_DIR / "shaped.rds").read_bytes()
            tab.page.send("Page.navigate", url=tab.address + "no-page-here")
            tab.wait_for("document.readyState === 'complete'")
            tab.evaluate(EARLIER_FILES.replace("BYTES", base64.b64encode(relief).decode()),
                         awaited=True)
            tab.open()
            self.assertEqual(tab.evaluate("vrchovarPage.visibleFiles()"), ["mine.rds"])
            records = self.records()
            self.assertEqual(records, {"/reliefs/mine.rds": relief})
            tab.reload()  # once: a file removed now stays removed
            tab.evaluate("vrchovarStore.remove('/reliefs/mine.rds')", awaited=True)
            tab.reload()
            self.assertEqual(tab.evaluate("vrchovarPage.visibleFiles()"), [])

    def test_delete_removes_the_chosen_file_and_keeps_a_copy_in_recovered(self):
        with self.fresh_browser() as tab:
            tab.open()
            tab.evaluate("document.getElementById('files').value = 'ridges.rds'; "
                         "document.getElementById('delete').click()")
            tab.wait_for("!vrchovarPage.visibleFiles().includes('ridges.rds')")
            records = self.records()
            self.assertNotIn("/reliefs/ridges.rds", records)
            self.assertEqual(self.kept(records, "deleted-ridges"),
                             [(SAMPLES_DIR / "ridges.rds").read_bytes()])
            # The list says what it was, and Delete there removes it for good.
            tab.evaluate("document.getElementById('recovered-open').click()")
            item = "document.querySelector('#recovered-list li')"
            text = tab.wait_for(f"{item} && {item}.textContent")
            self.assertIn("ridges.rds, deleted from the page", text)
            tab.evaluate(f"[...{item}.querySelectorAll('button')]"
                         ".find((b) => b.textContent === 'Delete').click()")
            tab.wait_for("document.querySelectorAll('#recovered-list li').length === 0")
            self.assertEqual(self.kept(self.records(), "deleted-ridges"), [])
            self.assertEqual([d.get("type") for d in tab.page.dialogs], ["confirm"])


class UploadTest(StorageTest):
    RELIEF = (SAMPLES_DIR / "ridges.rds").read_bytes()
    SIZES = {  # bytes: what the page says
        0: "0 bytes, a relief has 11616",
        100: "100 bytes, a relief has 11616",
        11_615: "11615 bytes, a relief has 11616",
        11_616: "added",
        11_617: "11617 bytes, a relief has 11616",
        10_000_000: "10000000 bytes, a relief has 11616",
    }
    NAMES = {  # name: what the page says
        "a/b.rds": "a name with a path separator is refused",
        "a\\b.rds": "a name with a path separator is refused",
        "../a.rds": 'a name with ".." is refused',
        "..": 'a name with ".." is refused',
        ".a.rds": "a name that starts with a dot is refused",
        "hóra.rds": "added",
    }

    def sized(self, size):
        return (self.RELIEF * (size // len(self.RELIEF) + 1))[:size]

    def test_only_a_whole_relief_is_copied_in(self):
        with self.fresh_browser():
            self.check_sizes()

    def check_sizes(self):
        self.browser.open()
        folder = pathlib.Path(self.browser.profile) / "uploads"
        folder.mkdir()
        for size, said in self.SIZES.items():
            with self.subTest(size=size):
                path = folder / f"size{size}.rds"
                path.write_bytes(self.sized(size))
                self.browser.evaluate("document.getElementById('status').textContent = ''")
                document = self.browser.page.send("DOM.getDocument")
                node = self.browser.page.send("DOM.querySelector",
                                              nodeId=document["root"]["nodeId"], selector="#upload")
                self.browser.page.send("DOM.setFileInputFiles", nodeId=node["nodeId"],
                                       files=[str(path)])
                status = self.browser.wait_for("document.getElementById('status').textContent")
                self.assertIn(f"size{size}.rds", status)
                self.assertIn(said, status)
        records = self.records()
        added = sorted(p for p in records if p.startswith("/reliefs/size"))
        self.assertEqual(added, ["/reliefs/size11616.rds"])
        self.assertEqual(records["/reliefs/size11616.rds"], self.RELIEF)

    def test_a_name_that_is_not_plain_is_refused_with_the_reason(self):
        with self.fresh_browser():
            self.check_names()

    def check_names(self):
        self.browser.open()
        for name, said in self.NAMES.items():
            with self.subTest(name=name):
                self.browser.evaluate(
                    "vrchovarPage.addFiles([new File([Uint8Array.from(atob('"
                    + base64.b64encode(self.RELIEF).decode() + "'), (c) => c.charCodeAt(0))], "
                    + repr(name).replace("'", '"') + ")])", awaited=True)
                status = self.browser.evaluate("document.getElementById('status').textContent")
                self.assertIn(said, status)
        records = self.records()
        added = sorted(p for p in records if not p.startswith(RECOVERY) and
                       p[len("/reliefs/"):] not in SAMPLE_NAMES)
        self.assertEqual(added, ["/reliefs/hóra.rds"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:])
