#!/usr/bin/env python3
# Figures of the web version in headless Chromium: what the page downloads (as is, and
# compressed as a web server with gzip would send it), the time from the start of the
# load to the first title's first picture, and the browser's processor time (all of its
# processes, by its own count) idling in the main menu and playing, as a percentage of one
# core (bench/game_cpu.sh measures the window's the same way).
# Usage: bench/web_figures.py [PAGE_DIR] [SECONDS]   (default build-web/page 10)
import gzip
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import devtools  # noqa: E402
import web_test  # noqa: E402

PAGE_FILES = ("index.html", "bludiste.css", "bludiste.js", "bludiste.wasm", "bludiste.data")


def download_sizes(page_dir):
    raw = packed = 0
    for name in PAGE_FILES:
        with open(os.path.join(page_dir, name), "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
        print("web_figures: %-14s %7d bytes, %7d with gzip" % (name, len(data), len(gzip.compress(data, 9))))
    print("web_figures: the page downloads %d bytes, %d with gzip" % (raw, packed))


def first_title_ms(browser, url, loads=5):
    times = []
    for _ in range(loads):
        page = browser.open_page("about:blank")
        page.send("Network.enable")
        page.send("Network.setCacheDisabled", {"cacheDisabled": True})
        page.navigate(url)
        deadline = time.time() + 30
        ms = -1
        while time.time() < deadline:
            ms = page.evaluate("window.bludiste ? bludiste.state().firstPictureMs : -1")
            if ms >= 0:
                break
            time.sleep(0.02)
        times.append(ms)
        page.send("Page.close")
    print("web_figures: from the load to the first title: %.0f ms (median of %d loads, cache off; %s)" %
          (statistics.median(times), loads, ", ".join("%.0f" % t for t in times)))


def cpu(browser, what, seconds, step=None):
    c0, t0 = browser.process_cpu_seconds(), time.time()
    for i in range(int(seconds)):
        if step:
            step(i)
        time.sleep(1)
    c1, t1 = browser.process_cpu_seconds(), time.time()
    print("web_figures: Chromium %.1f %% of one core %s (%.1f s, all its processes)" %
          (100 * (c1 - c0) / (t1 - t0), what, t1 - t0))


def menu_and_play_cpu(browser, url, seconds):
    """As bench/game_cpu.sh measures the window: idling in the menu, then playing (a new
    game, an arrow key every second)."""
    page = browser.open_page("about:blank")
    time.sleep(2)
    cpu(browser, "on an empty page (the browser's own floor)", seconds)
    page.navigate(url)
    time.sleep(1.5)
    for _ in range(3):
        page.key("KeyX", "x", "x")   # ends a title screen, means nothing to the menu
        time.sleep(1.5)
    time.sleep(3)
    cpu(browser, "idling in the menu", seconds)
    page.key("KeyS", "s", "s")
    time.sleep(5)
    arrows = ("ArrowRight", "ArrowDown", "ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown", "ArrowDown", "ArrowLeft")
    cpu(browser, "playing", seconds, lambda i: page.key(arrows[i % len(arrows)], arrows[i % len(arrows)]))


def main():
    page_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build-web", "page")
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    download_sizes(page_dir)
    server = web_test.serve(os.path.abspath(page_dir))
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    try:
        for measure in (lambda b: first_title_ms(b, url), lambda b: menu_and_play_cpu(b, url, seconds)):
            browser = devtools.Browser(devtools.find_chromium())
            try:
                measure(browser)
            finally:
                browser.close()
    finally:
        server.shutdown()


if __name__ == "__main__":
    main()
