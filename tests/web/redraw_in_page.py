#!/usr/bin/env python3
"""Runs the redraw timing (bench/redraw_timing.cpp built with emscripten) in a page of headless
Chromium and prints its lines.

    redraw_in_page.py FOLDER   the folder holding vrchovar_redraw_timing.js and .wasm"""
import pathlib
import sys

from devtools import Browser

LINES = 4


def main():
    browser = Browser(pathlib.Path(sys.argv[1]))
    try:
        browser.page.send("Page.navigate", url=browser.server.address)
        browser.wait_for("document.readyState === 'complete'")
        browser.evaluate("""window.timings = [];
            window.Module = {print: (line) => timings.push(line)};
            const script = document.createElement('script');
            script.src = 'vrchovar_redraw_timing.js';
            document.body.append(script);""")
        lines = browser.wait_for(f"timings.length === {LINES} && timings", timeout=300,
                                 what="the timing's lines")
        print("\n".join(lines))
    finally:
        browser.close()


if __name__ == "__main__":
    main()
