#!/usr/bin/env python3
# Figures of the web version in headless Chromium: what the page downloads (as is, and
# compressed as a web server with gzip would send it), the time from the start of the
# load to the first title's first picture, and the browser's processor time (all of its
# processes, by its own count, software compositing) as a percentage of one core: idling
# in the main menu, playing (a new game, an arrow key every second) and with the game's
# tab hidden behind another, the page in full screen on a 1920 x 1080 screen; and the
# settings screen's slider waiting, its knob blinking (in a window of its own). Each round
# measures the page and then the native game the same way (bench/game_cpu.sh, its menu
# and its full screen at scale 2, game and X server together); the medians of the rounds
# are printed last, side by side, with the game's frames a second while playing in the
# page (its speed: the retraces it waited for, 59.94 a second on the PC). Each round also
# measures Chromium's floors: bench/web_floor.html, a page that does the least the game's
# page does while a game is played (woken 60 times a second, 30 frames drawn with changes
# at opposite corners of the picture at factor 2, the sound running), and the same page
# drawn once and still (a menu waiting for a key), both in full screen.
# Usage: bench/web_figures.py [PAGE_DIR] [SECONDS] [ROUNDS] [--native GAME]
#        (default build-web/page 10 3, build/game/bludiste; --native "" leaves it out)
import argparse
import gzip
import os
import re
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import devtools  # noqa: E402
import web_test  # noqa: E402

PAGE_FILES = ("index.html", "bludiste.css", "bludiste.js", "bludiste.wasm", "bludiste.data")
SCREEN = (1920, 1080)


def download_sizes(page_dir):
    raw = packed = 0
    for name in PAGE_FILES:
        with open(os.path.join(page_dir, name), "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
        print("web_figures: %-14s %7d bytes, %7d with gzip" % (name, len(data), len(gzip.compress(data, 9))))
    print("web_figures: the page downloads %d bytes, %d with gzip" % (raw, packed))


def browser():
    return devtools.Browser(devtools.find_chromium(), *SCREEN,
                            extra_args=["--screen-info={%dx%d}" % SCREEN])


def first_title_ms(url, loads=5):
    b = browser()
    times = []
    try:
        for _ in range(loads):
            page = b.open_page("about:blank")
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
    finally:
        b.close()
    print("web_figures: from the load to the first title: %.0f ms (median of %d loads, cache off; %s)" %
          (statistics.median(times), loads, ", ".join("%.0f" % t for t in times)))


COUNTS = "(window.bludiste && bludiste.state().counts) || null"


def cpu_percent(b, seconds, step=None, page=None):
    """Chromium's processor time over the seconds; with page, also the page's waits, tasks
    and frames drawn a second."""
    n0 = page.evaluate(COUNTS) if page else None
    c0, t0 = b.process_cpu_seconds(), time.time()
    for i in range(int(seconds)):
        if step:
            step(i)
        time.sleep(1)
    c1, t1 = b.process_cpu_seconds(), time.time()
    n1 = page.evaluate(COUNTS) if page else None
    rates = {k: (n1[k] - n0[k]) / (t1 - t0) for k in n1 if k in n0} if n0 and n1 else {}
    return 100 * (c1 - c0) / (t1 - t0), rates


def web_round(url, seconds):
    """The page in full screen: the menu, playing, hidden; and the picture's factor."""
    b = browser()
    try:
        page = b.open_page(url)
        time.sleep(1.5)
        for _ in range(3):
            page.key("KeyX", "x", "x")   # ends a title screen, means nothing to the menu
            time.sleep(1.5)
        page.send("Runtime.evaluate", {"expression": "document.getElementById('cela-obrazovka').click()",
                                       "userGesture": True})
        time.sleep(3)
        factor = page.evaluate("(function(){var c=document.getElementById('obrazovka');"
                               "return c.getBoundingClientRect().width*devicePixelRatio/640;})()")
        figures = {"factor": factor}
        figures["menu"], figures["menu_rates"] = cpu_percent(b, seconds, page=page)
        page.key("KeyS", "s", "s")
        time.sleep(5)
        arrows = ("ArrowRight", "ArrowDown", "ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown", "ArrowDown",
                  "ArrowLeft")
        figures["play"], figures["play_rates"] = cpu_percent(
            b, seconds, lambda i: page.key(arrows[i % len(arrows)], arrows[i % len(arrows)]), page)
        # Another tab in front: the game's tab is hidden in the middle of the game.
        other = b.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        b.send("Target.activateTarget", {"targetId": other})
        time.sleep(2)
        figures["hidden"], figures["hidden_rates"] = cpu_percent(b, seconds, page=page)
        figures["hidden_state"] = page.evaluate("document.visibilityState")
        return figures
    finally:
        b.close()


def floor_round(url, seconds):
    """The least the page does while playing, in full screen: Chromium's floor for it."""
    b = browser()
    try:
        page = b.open_page(url)
        page.key("KeyX", "x", "x")       # the sound runs after a key, as in the game
        page.send("Runtime.evaluate", {"expression": "document.documentElement.requestFullscreen()",
                                       "userGesture": True})
        time.sleep(3)
        return cpu_percent(b, seconds)[0]
    finally:
        b.close()


def native_round(game, seconds):
    """The native game's menu and its full screen at scale 2: game and X server together."""
    done = subprocess.run([os.path.join(HERE, "game_cpu.sh"), game, str(int(seconds)), "menu", "full2"],
                          capture_output=True, text=True, timeout=600)
    # Its rows come in the order of the cases: case, window, game, X, both, ...
    rows = [m.group(1) for m in (re.match(r"^\S*\s+(?:\d+x\d+|\?)\s+[\d.]+\s+[\d.]+\s+([\d.]+)", line)
                                 for line in done.stdout.splitlines()) if m]
    figures = dict(zip(("menu", "play"), (float(r) for r in rows)))
    if not figures:
        print("web_figures: the native game was not measured: %s" % (done.stderr.strip() or done.stdout.strip()))
    return figures


def median(rounds, key):
    values = [r[key] for r in rounds if key in r]
    return ("%.2f" % statistics.median(values)) if values else "-"


def web_slider(url, seconds):
    """The settings screen's speed slider taken, its knob blinking: the processor time and
    the page's waits, tasks and frames a second."""
    b = browser()
    try:
        page = b.open_page(url)
        time.sleep(1.5)
        for _ in range(3):
            page.key("KeyX", "x", "x")
            time.sleep(1.5)
        page.key("KeyN", "n", "n")
        time.sleep(2)
        page.key("KeyR", "r", "r")
        time.sleep(1)
        return cpu_percent(b, seconds, page=page)
    finally:
        b.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page_dir", nargs="?", default=os.path.join(HERE, "..", "build-web", "page"))
    parser.add_argument("seconds", nargs="?", type=float, default=10)
    parser.add_argument("rounds", nargs="?", type=int, default=3)
    parser.add_argument("--native", default=os.path.join(HERE, "..", "build", "game", "bludiste"))
    args = parser.parse_args()
    download_sizes(args.page_dir)
    server = web_test.serve(os.path.abspath(args.page_dir))
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    floor_server = web_test.serve(HERE)
    floor_url = "http://127.0.0.1:%d/web_floor.html" % floor_server.server_address[1]
    web, native = [], []
    try:
        first_title_ms(url)
        b = browser()
        try:
            b.open_page("about:blank")
            time.sleep(2)
            print("web_figures: Chromium on an empty page (its own floor): %.2f %% of one core" %
                  cpu_percent(b, args.seconds)[0])
        finally:
            b.close()
        for r in range(args.rounds):
            w = web_round(url, args.seconds)
            w["floor"] = floor_round(floor_url, args.seconds)
            w["still"] = floor_round(floor_url + "?still", args.seconds)
            web.append(w)
            n = native_round(args.native, args.seconds) if args.native and os.path.exists(args.native) else {}
            native.append(n)
            print("web_figures: round %d: page at factor %.2f: menu %.2f %%, playing %.2f %%, hidden (%s) %.2f %%;"
                  " Chromium's floor for playing %.2f %%, for a still page %.2f %%; native: menu %s %%,"
                  " playing %s %%" %
                  (r + 1, w["factor"], w["menu"], w["play"], w["hidden_state"], w["hidden"], w["floor"],
                   w["still"], n.get("menu", "-"), n.get("play", "-")))
            w["slider"], w["slider_rates"] = web_slider(url, args.seconds)
            for key, what in (("menu", "menu"), ("slider", "slider"), ("play", "playing"), ("hidden", "hidden")):
                rates = w[key + "_rates"]
                print("web_figures:   the page %s, a second: %s" %
                      (what, ", ".join("%.1f %s" % (rates[k], k) for k in sorted(rates)) or "counts not kept"))
    finally:
        server.shutdown()
        floor_server.shutdown()
    print("web_figures: medians of %d rounds, %% of one core (page: all of Chromium's processes, full screen "
          "1920 x 1080; native: game and X server, full screen at scale 2 for playing)" % args.rounds)
    print("web_figures: %-8s %8s %8s" % ("", "page", "native"))
    for key, what in (("menu", "menu"), ("slider", "slider"), ("play", "playing"), ("hidden", "hidden")):
        print("web_figures: %-8s %8s %8s" % (what, median(web, key), median(native, key)))
    print("web_figures: Chromium's floors in full screen (bench/web_floor.html): playing %s %%, a still page %s %%" %
          (median(web, "floor"), median(web, "still")))
    # The game's speed: the retraces it waited for a second while playing (59.94 on the PC).
    frames = [w["play_rates"]["retraces"] for w in web if "retraces" in w["play_rates"]]
    if frames:
        print("web_figures: the page's game frames a second while playing: %.2f (median; 59.94 on the PC)" %
              statistics.median(frames))


if __name__ == "__main__":
    main()
