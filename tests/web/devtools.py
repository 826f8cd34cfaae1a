"""A small client of the DevTools protocol for the page tests: a static server for build/web on a
free port of 127.0.0.1, headless Chromium with a fresh profile, and commands to the page with
time limits. Every wait has a deadline; nothing sleeps for luck."""
import base64
import http.server
import json
import os
import pathlib
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

# Chromium will not start as root with its sandbox; any other user keeps it.
SANDBOX_OFF_FOR_ROOT = ["--no-sandbox"] if os.geteuid() == 0 else []

COMMAND_TIMEOUT = 30


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    # Headers sent with every answer, besides the usual ones.
    extra_headers = {}

    def end_headers(self):
        for name, value in self.extra_headers.items():
            self.send_header(name, value)
        super().end_headers()

    def log_message(self, *args):
        pass


# A page served with these is cross-origin isolated, and its clock counts in microseconds
# (otherwise in steps of 100 µs): the benchmarks' headers.
ISOLATED = {"Cross-Origin-Opener-Policy": "same-origin",
            "Cross-Origin-Embedder-Policy": "require-corp"}


class PageServer:
    """Serves a folder on 127.0.0.1, on a port the system picks, with extra_headers."""

    def __init__(self, folder, extra_headers=None):
        headers = extra_headers or {}

        class Handler(QuietHandler):
            extra_headers = headers

        handler = lambda *args, **kwargs: Handler(*args, directory=str(folder), **kwargs)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    @property
    def address(self):
        return f"http://127.0.0.1:{self.server.server_address[1]}/"

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Connection:
    """One DevTools websocket: commands by id, events kept until read. A page's dialogs (the
    leave-page question, a confirmation) are accepted as they open and kept in dialogs."""

    def __init__(self, url):
        self.socket = websocket.create_connection(url, timeout=COMMAND_TIMEOUT,
                                                  suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.dialogs = []

    def _accept_dialog(self, event):
        self.dialogs.append(event["params"])
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": "Page.handleJavaScriptDialog",
                                     "params": {"accept": True}}))

    def send(self, method, **params):
        self.next_id += 1
        command_id = self.next_id
        self.socket.send(json.dumps({"id": command_id, "method": method, "params": params}))
        deadline = time.monotonic() + COMMAND_TIMEOUT
        while time.monotonic() < deadline:
            message = json.loads(self.socket.recv())
            if message.get("id") == command_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            if message.get("method") == "Page.javascriptDialogOpening":
                self._accept_dialog(message)
            elif "method" in message:
                self.events.append(message)
        raise TimeoutError(method)

    def close(self):
        self.socket.close()


class Tab:
    """One page of the browser, opened on the served folder at a fixed size."""

    WIDTH = 1280
    HEIGHT = 1000

    def __init__(self, connection, address):
        self.page = connection
        self.address = address
        self.page.send("Page.enable")
        self.page.send("Runtime.enable")
        # A headless page has no window that could have the focus: it counts as focused.
        self.page.send("Emulation.setFocusEmulationEnabled", enabled=True)
        self.page.send("Emulation.setDeviceMetricsOverride", width=self.WIDTH,
                       height=self.HEIGHT, deviceScaleFactor=1, mobile=False)

    def evaluate(self, expression, awaited=False):
        result = self.page.send("Runtime.evaluate", expression=expression, returnByValue=True,
                                awaitPromise=awaited)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=COMMAND_TIMEOUT, what=None):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        raise TimeoutError(what or expression)

    def open(self):
        """Loads the page and waits for the program's first frame."""
        self.page.send("Page.navigate", url=self.address)
        self.wait_for_program()

    def reload(self):
        self.leave(lambda: self.page.send("Page.reload", ignoreCache=True))
        self.wait_for_program()

    def leave(self, how):
        """Leaves the page by how() and waits until another page stands in its place."""
        self.evaluate("window.leftPage = true")
        how()
        deadline = time.monotonic() + COMMAND_TIMEOUT
        while time.monotonic() < deadline:
            try:
                if self.evaluate("!window.leftPage"):
                    return
            except RuntimeError:
                pass  # the old page is going, the new one has no context yet
            time.sleep(0.05)
        raise TimeoutError("the page to go")

    def wait_for_program(self):
        self.wait_for("typeof Module === 'object' && !!Module.vrchovarFrame && "
                      "!window.leftPage && "
                      "document.activeElement === document.getElementById('screen')",
                      what="the program's first frame")

    def frame(self):
        """The program's logical frame: (width, height, RGB bytes)."""
        width, height, rgba = json.loads(self.evaluate("""(() => {
            const frame = Module.vrchovarFrame;
            const data = frame.getContext('2d').getImageData(0, 0, frame.width, frame.height).data;
            let text = '';
            for (let i = 0; i < data.length; i += 0x8000) {
              text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
            }
            return JSON.stringify([frame.width, frame.height, btoa(text)]);
        })()"""))
        rgba = base64.b64decode(rgba)
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = rgba[0::4], rgba[1::4], rgba[2::4]
        return width, height, bytes(rgb)

    def canvas_rect(self):
        return self.evaluate("""(() => {
            const r = document.getElementById('screen').getBoundingClientRect();
            return [r.left, r.top, r.width, r.height, Module.vrchovarFrame.width,
                    Module.vrchovarFrame.height];
        })()""")

    # Input.

    KEYS = {  # name: (key, code, virtual key code, text)
        "Space": (" ", "Space", 32, " "), "Enter": ("Enter", "Enter", 13, "\r"),
        "Escape": ("Escape", "Escape", 27, ""), "Up": ("ArrowUp", "ArrowUp", 38, ""),
        "Down": ("ArrowDown", "ArrowDown", 40, ""), "Left": ("ArrowLeft", "ArrowLeft", 37, ""),
        "Right": ("ArrowRight", "ArrowRight", 39, ""), "F1": ("F1", "F1", 112, ""),
        "F5": ("F5", "F5", 116, ""), "Z": ("z", "KeyZ", 90, "z"), "Y": ("y", "KeyY", 89, "y"),
    }
    MODIFIER_BITS = {"alt": 1, "ctrl": 2, "shift": 8}

    def key(self, name, *modifiers):
        key, code, virtual, text = self.KEYS[name]
        bits = sum(self.MODIFIER_BITS[m] for m in modifiers)
        if modifiers:
            text = ""
        self._press_key(key, code, virtual, text, bits)

    def type_text(self, text):
        for character in text:
            code = f"Key{character.upper()}" if character.isalpha() else ""
            self._press_key(character, code, ord(character.upper()), character, 0)

    def _press_key(self, key, code, virtual, text, modifiers):
        params = dict(key=key, code=code, windowsVirtualKeyCode=virtual, modifiers=modifiers)
        self.page.send("Input.dispatchKeyEvent", type="keyDown" if text else "rawKeyDown",
                       text=text, **params)
        self.page.send("Input.dispatchKeyEvent", type="keyUp", **params)

    def point(self, x, y):
        """The page position of the centre of pixel (x, y) of the screen shown now."""
        left, top, width, height, screen_width, screen_height = self.canvas_rect()
        return (left + int((x + 0.5) * width / screen_width),
                top + int((y + 0.5) * height / screen_height))

    def mouse(self, kind, x, y, buttons):
        page_x, page_y = self.point(x, y)
        self.page.send("Input.dispatchMouseEvent", type=kind, x=page_x, y=page_y,
                       button="left" if kind != "mouseMoved" or buttons else "none",
                       buttons=buttons, clickCount=1 if kind != "mouseMoved" else 0)


class Browser(Tab):
    """Headless Chromium on a fresh profile: its first tab, and more on demand."""

    def __init__(self, folder, extra_headers=None):
        self.tabs = []
        self.server = PageServer(folder, extra_headers)
        self.profile = pathlib.Path(tempfile.mkdtemp(prefix="vrchovar-chromium-"))
        self.downloads = self.profile / "downloads"
        self.downloads.mkdir()
        self.process = subprocess.Popen(
            [shutil.which("chromium") or "chromium", "--headless=new", *SANDBOX_OFF_FOR_ROOT,
             "--disable-gpu", "--no-first-run", "--no-default-browser-check",
             "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
             f"--user-data-dir={self.profile}", "--remote-debugging-port=0",
             f"--window-size={self.WIDTH},{self.HEIGHT}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            port, browser_path = self._devtools_address()
            self.port = port
            self.browser = Connection(f"ws://127.0.0.1:{port}{browser_path}")
            super().__init__(Connection(self._page_socket(port)), self.server.address)
            self.browser.send("Browser.setDownloadBehavior", behavior="allow",
                              downloadPath=str(self.downloads))
        except BaseException:
            self.close()
            raise

    def _devtools_address(self):
        active_port = self.profile / "DevToolsActivePort"
        deadline = time.monotonic() + COMMAND_TIMEOUT
        while time.monotonic() < deadline:
            if active_port.exists():
                lines = active_port.read_text().split("\n")
                if len(lines) >= 2 and lines[1]:
                    return int(lines[0]), lines[1]
            if self.process.poll() is not None:
                raise RuntimeError("chromium ended at its start")
            time.sleep(0.05)
        raise TimeoutError("chromium did not open its DevTools port")

    def _page_socket(self, port, target_id=None):
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10) as reply:
            targets = json.load(reply)
        return next(t["webSocketDebuggerUrl"] for t in targets
                    if t["type"] == "page" and target_id in (None, t["id"]))

    def new_tab(self):
        """Another tab of the same browser and profile, on the page; closed with close_tab."""
        target = self.browser.send("Target.createTarget", url="about:blank")["targetId"]
        tab = Tab(Connection(self._page_socket(self.port, target)), self.server.address)
        tab.target_id = target
        self.tabs.append(tab)
        return tab

    def close_tab(self, tab):
        """Closes the tab as its user would: the page hears that it goes."""
        self.browser.send("Target.closeTarget", targetId=tab.target_id)
        tab.page.close()
        self.tabs.remove(tab)

    def close(self):
        for tab in getattr(self, "tabs", []):
            tab.page.close()
        for connection in ("page", "browser"):
            if hasattr(self, connection):
                getattr(self, connection).close()
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.server.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def wait_for_download(self, path, timeout=COMMAND_TIMEOUT):
        """Waits until the browser has finished writing a download there."""
        deadline = time.monotonic() + timeout
        partial = path.with_name(path.name + ".crdownload")
        while not path.exists() or partial.exists():
            if time.monotonic() > deadline:
                raise TimeoutError(f"the download of {path.name}")
            time.sleep(0.05)

    def renderer_cpu_seconds(self):
        """The CPU time the page's renderer process has used so far."""
        processes = self.browser.send("SystemInfo.getProcessInfo")["processInfo"]
        return sum(p["cpuTime"] for p in processes if p["type"] == "renderer")
