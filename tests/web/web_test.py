#!/usr/bin/env python3
# The web version in a real browser (headless Chromium) beside the runner: the same scripts
# give the same pictures, every pixel; a high score entered in the page is there after a
# reload, and so is a settings file in the page's storage; Czech letters typed through the
# browser's key events arrive as the code page's letters; the end shows the exit banner;
# the information page tells the page's facts; the layout and full screen
# (layout_test.py), the game in two tabs (tabs_test.py), the question before the page is
# left (leaving_test.py).
# Prints "web: N passed, N failed" last. Exit status 0, 1 when a check failed, 77 when no
# browser can run here (skipped).
#
# Usage: web_test.py --page build-web/page --native build [--out DIR] [--shots DIR]
#                    [--parts desktop,phone,offline]
import argparse
import base64
import functools
import http.server
import os
import shutil
import sys
import tempfile
import subprocess
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
import layout_test  # noqa: E402
import leaving_test  # noqa: E402
import offline  # noqa: E402
import phone  # noqa: E402
import pictures  # noqa: E402
import script  # noqa: E402
import store_test  # noqa: E402
import tabs_test  # noqa: E402

SKIPPED = 77
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA_FILES = ("BLUDISTE.BLD", "OBRAZKY.OBR", "CTIMNE.TXT")

TO_MENU = "wait 1000\nshot title\nkey Space\nwait 2000\nkey Space\nwait 2000\n"

# The title, the menu, the first level after a few moves, the high-score table.
SCREENS = TO_MENU + """shot menu
key s
wait 6500
key Right
wait 1500
key Down
wait 1500
key Left
wait 700
shot play
key Escape
wait 2500
key t
wait 2500
shot table
key Space
wait 1500
"""

# The information page: the page tells its own keys and where it keeps the files in the
# host's lines and its hint; everything else is as in the runner (whose lines are a
# window's).
INFO = TO_MENU + "key i\nwait 2500\nshot info\nkey Space\nwait 1500\n"
HOST_ROWS = (range(272, 375), range(460, 476))


def check_information(results, canvas, runner_out):
    expected = pictures.read_png_rgb(os.path.join(runner_out, "info.png"))
    actual = pictures.rgb_of_rgba(canvas["info"])
    rows = {i // (640 * 3) for i in range(0, len(expected), 3) if expected[i:i + 3] != actual[i:i + 3]}
    bands = [any(r in band for r in rows) for band in HOST_ROWS]
    results.check(rows and all(bands) and all(any(r in band for band in HOST_ROWS) for r in rows),
                  "the information page tells the page's keys and files, the rest as in the runner",
                  "rows that differ: %s" % sorted(rows)[:20])


# The test level: a row of ten-point items ending in the only dot, the pursuers shut in.
# Eating it ends the game with 115 points, enough for the last row of the table; the name
# is typed with the Czech letters of a Czech keyboard (in the runner, with the program's
# own dead keys) and accepted with a click on the tick.
SHORT_LEVEL_MAP = (["%" * 26, "%P" + "$" * 11 + "o" + "%" * 12, "%" * 26, "%1%2%3%4" + "%" * 18] +
                   ["%" * 26] * 14)
HIGH_SCORE = TO_MENU + """key s
wait 6500
key Right
wait 9000
shot dialog
type Šťastný
wait 200
type  Jiří
wait 200
type  Ďáblík
wait 400
shot name
click 380 297
wait 2500
shot table
key Space
wait 1500
"""
TABLE = TO_MENU + "key t\nwait 2500\nshot table\nkey Space\nwait 1500\n"
# The slowest game speed and the hardest difficulty in the settings file.
SETTINGS = bytes([0, 0, 50, 3, 1, 0])
NEW_GAME = TO_MENU + "key s\nwait 6500\nshot play\nkey Escape\nwait 2500\n"
# The menu's last entry, then a key ends the exit animation and the program.
END = TO_MENU + "key k\nwait 3000\nkey x\nwait 3000\n"


class Results:
    def __init__(self, out):
        self.passed, self.failed, self.out = 0, 0, out

    def check(self, ok, what, detail=""):
        if ok:
            self.passed += 1
            print("ok: " + what)
        else:
            self.failed += 1
            print("FAIL: %s%s" % (what, ": " + detail if detail else ""))
        sys.stdout.flush()
        return ok


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(directory, port=0):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port),
                                             functools.partial(QuietHandler, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Runner:
    def __init__(self, native, work):
        self.native, self.work, self.count = native, work, 0

    def game_dir(self, level_set=None, settings=None):
        """A program directory with the page's data files (and a level set, a settings file)."""
        self.count += 1
        d = os.path.join(self.work, "game%d" % self.count)
        os.makedirs(d)
        for f in DATA_FILES:
            shutil.copy(os.path.join(self.native, "game", f), d)
        if level_set is not None:
            with open(os.path.join(d, "BLUDISTE.BLD"), "wb") as f:
                f.write(level_set)
        if settings is not None:
            with open(os.path.join(d, "NASTAV.CFG"), "wb") as f:
                f.write(settings)
        return d

    def run(self, game_dir, text):
        """Runs the script; its out directory."""
        self.count += 1
        out = os.path.join(self.work, "run%d" % self.count)
        path = out + ".txt"
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        done = subprocess.run([os.path.join(self.native, "bludiste-run"), "--dir", game_dir, "--script", path,
                               "--out", out], capture_output=True, text=True, timeout=300)
        if done.returncode not in (0, 3):
            raise RuntimeError("bludiste-run failed (%d): %s" % (done.returncode, done.stderr))
        return out


def short_level_set(native, work):
    """The test level set: level 1's tiles with the test map, built by the level generator."""
    source = sorted(f for f in os.listdir(os.path.join(SOURCE, "assets", "levels")) if f.startswith("01-"))[0]
    with open(os.path.join(SOURCE, "assets", "levels", source), encoding="utf-8") as f:
        lines = f.read().split("\n")
    tiles = lines[next(i for i, l in enumerate(lines) if l.startswith("tile ")):]
    text = ["level 1 Zkouška", "facing P right 1 left 2 left 3 left 4 left", "map"]
    text += ["|" + row + "|" for row in SHORT_LEVEL_MAP] + tiles
    level = os.path.join(work, "01-zkouska.txt")
    with open(level, "w", encoding="utf-8") as f:
        f.write("\n".join(text))
    built = os.path.join(work, "ZKOUSKA.BLD")
    subprocess.run([os.path.join(native, "make_levels"), built, level],
                   check=True, capture_output=True)
    with open(built, "rb") as f:
        return f.read()


def store_file(page, name, data):
    """Puts a file into the page's storage, as an earlier visit of the player left it."""
    page.evaluate("""new Promise(function(resolve, reject) {
        var bytes = Uint8Array.from(atob('%s'), function(c) { return c.charCodeAt(0); });
        var open = indexedDB.open('bludiste', 1);
        open.onupgradeneeded = function() { open.result.createObjectStore('soubory'); };
        open.onerror = function() { reject(open.error); };
        open.onsuccess = function() {
            var tx = open.result.transaction('soubory', 'readwrite');
            tx.objectStore('soubory').put({data: bytes, hra: 1}, '%s');
            tx.oncomplete = function() { open.result.close(); resolve(true); };
            tx.onabort = function() { reject(tx.error); };
        };
    })""" % (base64.b64encode(data).decode(), name))


def compare(results, out, what, canvas, runner_out, name):
    expected = pictures.read_png_rgb(os.path.join(runner_out, name + ".png"))
    actual = pictures.rgb_of_rgba(canvas[name]) if name in canvas else b""
    count, first = pictures.differences(expected, actual)
    if count and actual:
        pictures.write_png_rgb(os.path.join(out, what.replace(" ", "-") + "-canvas.png"), actual)
        shutil.copy(os.path.join(runner_out, name + ".png"), os.path.join(out, what.replace(" ", "-") + "-runner.png"))
    return results.check(count == 0, what + " as in the runner",
                         "%d pixels differ, the first %s" % (count, first) if actual else "no canvas")


def same_picture(a_out, b_out, name):
    return (pictures.read_png_rgb(os.path.join(a_out, name + ".png")) ==
            pictures.read_png_rgb(os.path.join(b_out, name + ".png")))


def screen_rows(runner_out):
    with open(os.path.join(runner_out, "screen.txt"), encoding="utf-8") as f:
        rows = [r.rstrip() for r in f.read().split("\n")]
    while rows and not rows[-1]:
        rows.pop()
    return rows


def real_time_menu(page, results, menu_png, timeout=30):
    """The page on the browser's own clock: "x" ends each title screen (and means nothing to
    the menu) until the menu shows as in the runner."""
    expected = pictures.read_png_rgb(menu_png)
    deadline = time.time() + timeout
    while time.time() < deadline and page.evaluate("bludiste.state().firstPictureMs") < 0:
        time.sleep(0.1)
    shown = False
    while time.time() < deadline and not shown:
        time.sleep(1.5)
        page.key("KeyX", "x", "x")
        for _ in range(10):
            time.sleep(0.2)
            canvas = base64.b64decode(page.evaluate("bludiste.pixels()"))
            if pictures.rgb_of_rgba(canvas) == expected:
                shown = True
                break
    results.check(shown, "on the browser's clock, keys lead to the menu as in the runner")
    # A second after the last key the menu only polls: it waits for input with no timer,
    # and nothing is drawn.
    time.sleep(1.5)
    before = page.evaluate("bludiste.state().counts")
    time.sleep(1)
    after = page.evaluate("bludiste.state().counts")
    results.check(shown and after["waits"] == before["waits"] and after["frames"] == before["frames"],
                  "a still menu wakes the page for nothing", "counts %r, then %r" % (before, after))


# The maze editor's level saved as OBRAZKY.OBR (the notice), then as NOVA.BLD (no notice).
SAVE_LEVEL = TO_MENU + "".join(
    "key u\nwait 1500\nkey s\nwait 300\nkey Ctrl+Delete\nwait 100\ntype %s\nwait 300\nkey Enter\nwait 800\n"
    "key Enter\nwait 800\nkey Enter\nwait 1000\nshot %s\nkey Enter\nwait 1000\n" % (name, shot)
    for name, shot in (("OBRAZKY.OBR", "refused"), ("NOVA.BLD", "saved"))).replace("key u", "key e\nwait 1500\nkey u", 1)


def run_all(page, player, runner, results, out, native, work, url):
    def fresh_page():
        page.reload()
        player.wait_ready()

    # The screens, from a fresh profile and the packed data files: first on the browser's
    # own clock, then on the virtual one.
    ran = runner.run(runner.game_dir(), SCREENS)
    real_time_menu(page, results, os.path.join(ran, "menu.png"))
    page.navigate(url + "?virtual-clock")
    player.wait_ready()
    canvas = player.play(SCREENS)
    for name, what in (("title", "the title"), ("menu", "the menu"), ("play", "the play screen after moves"),
                       ("table", "the high-score table")):
        compare(results, out, what, canvas, ran, name)

    # The picture as large as the window allows, the page's lines beside it; Esc in full
    # screen goes to the game.
    fresh_page()
    layout_test.check_sizes(page, player, results, TO_MENU + "shot menu\n", os.path.join(ran, "menu.png"))
    fresh_page()
    ran = runner.run(runner.game_dir(), TO_MENU + layout_test.ESC_IN_FULL_SCREEN)
    layout_test.check_full_screen(page, player, results,
                                  lambda what, canvas, name: compare(results, out, what, canvas, ran, name),
                                  TO_MENU, ran)

    fresh_page()
    check_information(results, player.play(INFO), runner.run(runner.game_dir(), INFO))

    # A high score, its name typed with Czech letters, in a level set from the storage.
    level_set = short_level_set(native, work)
    store_file(page, "BLUDISTE.BLD", level_set)
    fresh_page()
    canvas = player.play(HIGH_SCORE)
    scored_dir = runner.game_dir(level_set)
    before = runner.run(runner.game_dir(level_set), TABLE)
    ran = runner.run(scored_dir, HIGH_SCORE)
    compare(results, out, "the name dialog", canvas, ran, "dialog")
    compare(results, out, "the Czech name typed", canvas, ran, "name")
    compare(results, out, "the table with the new score", canvas, ran, "table")
    results.check(page.evaluate("bludiste.stored()") is True, "the page stored the score")

    # After a reload the score is still in the table.
    fresh_page()
    canvas = player.play(TABLE)
    after = runner.run(scored_dir, TABLE)
    results.check(not same_picture(before, after, "table"), "the score changed the runner's table")
    compare(results, out, "the table after a reload", canvas, after, "table")

    # A settings file in the storage is in force after a reload: the figures move slower.
    store_file(page, "NASTAV.CFG", SETTINGS)
    fresh_page()
    canvas = player.play(NEW_GAME)
    with open(os.path.join(scored_dir, "NASTAV.CFG"), "wb") as f:
        f.write(SETTINGS)
    ran = runner.run(scored_dir, NEW_GAME)
    plain = runner.run(runner.game_dir(level_set), NEW_GAME)
    results.check(not same_picture(plain, ran, "play"), "the settings file changed the runner's game")
    compare(results, out, "a new game with the stored settings", canvas, ran, "play")

    # A level saved from the editor: the picture library is refused with the notice, a new
    # set is made (in the browser's files, which have no hard links) without one.
    fresh_page()
    canvas = player.play(SAVE_LEVEL)
    ran = runner.run(runner.game_dir(level_set), SAVE_LEVEL)
    compare(results, out, "a level not saved over the picture library", canvas, ran, "refused")
    compare(results, out, "a level saved into a new set", canvas, ran, "saved")

    # The end: the exit banner and notice in the page, as the runner's final text screen.
    fresh_page()
    player.play(END, to_end=True)
    ran = runner.run(scored_dir, END)
    state = page.evaluate("bludiste.state()")
    shown = page.evaluate("getComputedStyle(document.getElementById('text')).display !== 'none' && "
                          "getComputedStyle(document.getElementById('obrazovka')).display === 'none'")
    rows = screen_rows(ran)
    text = [r.rstrip() for r in state["text"].rstrip("\n").split("\n")]
    results.check(state["ended"] and shown and rows and text == rows,
                  "the exit banner in the page", "page %r, runner %r" % (text, rows))

    # One player, two tabs: the second takes the game over and saves a game there.
    # The runner plays it in a copy of the directory that has seen what the store has.
    fresh_page()
    tabs_dir = runner.game_dir()
    for f in os.listdir(scored_dir):
        shutil.copy(os.path.join(scored_dir, f), tabs_dir)
    ran = runner.run(tabs_dir, TO_MENU + tabs_test.SAVE)
    last = tabs_test.check_tabs(page.browser, page, results,
                                lambda what, canvas, name: compare(results, out, what, canvas, ran, name),
                                tabs_dir, url, TO_MENU)

    # The question before the page is left, in the tab left playing, the test level set's
    # table empty again.
    store_file(last, "BLUDISTE.BLD", level_set)
    last.reload()
    script.PagePlayer(last).wait_ready()
    leaving_test.check_leaving(last, results, TO_MENU)

    # Records the game did not write, stores of other formats.
    store_test.check_store(last, results,
                           lambda what, canvas, d, name: compare(results, out, what, canvas, d, name),
                           TO_MENU, runner.run(runner.game_dir(), TO_MENU + "shot menu\n"), level_set, before, TABLE)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, help="the built page (build-web/page)")
    parser.add_argument("--native", required=True, help="the native build (bludiste-run, game/, make_levels)")
    parser.add_argument("--out", help="where pictures that differ are left (default: a temporary folder)")
    parser.add_argument("--parts", default="desktop,phone,offline",
                        help="which parts run, of desktop, phone and offline (default: all)")
    parser.add_argument("--shots", help="where the phone's screenshots go (default: none are taken)")
    args = parser.parse_args()

    chromium = devtools.find_chromium()
    if not chromium:
        print("web: skipped: no Chromium here")
        return SKIPPED
    work = tempfile.mkdtemp(prefix="bludiste-web-")
    out = args.out or work
    os.makedirs(out, exist_ok=True)
    results = Results(out)
    server = serve(os.path.abspath(args.page))
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    try:
        try:
            browser = devtools.Browser(chromium)
            page = browser.open_page(url)
        except devtools.DevToolsError as e:
            print("web: skipped: Chromium does not run here (%s)" % e)
            return SKIPPED
        native = os.path.abspath(args.native)
        runner = Runner(native, work)
        failures = (devtools.DevToolsError, script.ScriptError, RuntimeError, subprocess.SubprocessError)
        parts = args.parts.split(",")
        try:
            if "desktop" in parts:
                run_all(page, script.PagePlayer(page), runner, results, out, native, work, url)
        except failures as e:
            results.check(False, "the browser test ran to its end", str(e))
        finally:
            browser.close()
        # A phone, a controller, and the page offline: each in a browser of its own.
        if args.shots:
            os.makedirs(args.shots, exist_ok=True)
        for part, run in (("phone", lambda b: phone.run_all(b, url, runner, results, out,
                                                            short_level_set(native, work), compare,
                                                            store_file, args.shots, SCREENS, HIGH_SCORE)),
                          ("offline", lambda b: offline.run_all(b, os.path.abspath(args.page), work, serve,
                                                                runner, results, out, compare, store_file,
                                                                SETTINGS))):
            if part not in parts:
                continue
            browser = devtools.Browser(chromium)
            try:
                run(browser)
            except failures as e:
                results.check(False, "the %s test ran to its end" % part, str(e))
            finally:
                browser.close()
    finally:
        server.shutdown()
        if results.failed == 0:
            shutil.rmtree(work, ignore_errors=True)
        else:
            print("web: pictures that differ are in " + out)
    print("web: %d passed, %d failed" % (results.passed, results.failed))
    return 0 if results.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
