# The page without a keyboard, beside the runner: on a phone's viewport with a touch screen
# the controls lie outside the picture, which is whole and keeps its aspect; swipes, taps,
# the touch controls and the system keyboard's text (a hidden input) give the screens that
# the runner's keys and clicks give; a game controller (a stand-in for navigator.getGamepads)
# walks the player as the arrow keys do, and its Start holds the program.
import base64
import os
import time

import pictures
import script

TO_MENU_KEYS = "wait 1000\nkey Enter\nwait 2000\nkey Enter\nwait 2000\n"
# What a touch screen has instead of the keys of the desktop's scripts: Enter for Space,
# a tap on the menu's entry for its hot letter.
TOUCH_LINES = {"key Space": "key Enter", "key s": "click 320 244", "key t": "click 320 344"}


def by_touch(text):
    """A script of the desktop's tests with the keys a touch screen lacks replaced."""
    return "".join(TOUCH_LINES.get(line, line) + "\n" for line in text.splitlines())


ARROWS = {"ArrowUp": (0, -1), "ArrowDown": (0, 1), "ArrowLeft": (-1, 0), "ArrowRight": (1, 0)}
PAD_BUTTONS = {"ArrowUp": 12, "ArrowDown": 13, "ArrowLeft": 14, "ArrowRight": 15, "Enter": 0, "Escape": 1}
START = 9
HOLD_S = 0.7            # longer than the page's hold time
# The menu's table entry pressed and held, let go later: the drag's way of the mouse.
# (The shot while held tells a press from a tap at the lift.)
HELD_PRESS = TO_MENU_KEYS + ("mouse 320 344\nshot menu\ndown left\nwait 600\nshot held\nup left\nwait 2500\nshot table\n"
                             "key Enter\nwait 1500\n")

# A controller the test holds: navigator.getGamepads() returns window.testPad's state.
PAD_STAND_IN = """
window.testPad = {id: 'test', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                  axes: [0, 0, 0, 0], buttons: []};
for (var i = 0; i < 17; ++i) window.testPad.buttons.push({pressed: false, touched: false, value: 0});
navigator.getGamepads = function() { return [window.testPad, null, null, null]; };
"""


class TouchPlayer(script.PagePlayer):
    """Plays a script by touch: arrows as swipes on the board, Enter and Escape on the
    touch controls, clicks as taps, typed text through the system keyboard (committed at
    once, and composed letter by letter)."""

    # Where a screenshot of the page goes at each shot (NAME.png after the prefix), if anywhere.
    shots_prefix = None

    def play(self, text, to_end=False):
        return self.play_events(script.parse(text, typed_as_text=True), to_end)

    def play_events(self, parsed, to_end):
        events, end = parsed
        shots = {}
        for time_ms, kind, value in events:
            if not self.advance(time_ms, to_end):
                return shots
            self.deliver(kind, value, shots)
        self.advance(end, to_end)
        return shots

    def centre_of(self, selector):
        r = self.page.evaluate("(function(){var r=document.querySelector(%r).getBoundingClientRect();"
                               "return [r.left+r.width/2,r.top+r.height/2];})()" % selector)
        return r[0], r[1]

    def tap(self, x, y):
        self.page.touch("touchStart", [(x, y)])
        self.page.touch("touchEnd", [])

    def deliver(self, kind, value, shots):
        if kind == "key":
            code = value[0]
            if code in ARROWS:
                x, y = self.page_point(320, 240)
                dx, dy = ARROWS[code]
                self.page.touch("touchStart", [(x, y)])
                for step in (10, 30):
                    self.page.touch("touchMove", [(x + dx * step, y + dy * step)])
                self.page.touch("touchEnd", [])
            elif code in ("Enter", "Escape"):
                self.tap(*self.centre_of("#dotyk .klavesy button:nth-child(%d)" % (2 if code == "Enter" else 1)))
            else:
                raise script.ScriptError("no touch control gives %r" % code)
        elif kind == "move":
            self.position = value
        elif kind == "buttons":
            if value[0] & value[1]:
                self.tap(*self.page_point(*self.position))
        elif kind == "text":
            focused = self.page.evaluate("document.activeElement && document.activeElement.id")
            if focused != "psani":
                raise script.ScriptError("the system keyboard's input is not focused (%r)" % focused)
            # Every other text as a phone's keyboard composes a word: growing, then committed.
            self.composed = not getattr(self, "composed", True)
            if self.composed:
                for n in range(1, len(value) + 1):
                    self.page.send("Input.imeSetComposition", {"text": value[:n], "selectionStart": n,
                                                               "selectionEnd": n})
            self.page.send("Input.insertText", {"text": value})
        else:
            super().deliver(kind, value, shots)
            if kind == "shot" and self.shots_prefix:
                save_screenshot(self.page, self.shots_prefix + value + ".png")


class HoldPlayer(TouchPlayer):
    """Presses the left button with a finger held still (a drag's start), lets it go with
    the finger: the button's press comes after the page's hold time on the browser's
    clock, so the finger stays that long before the program moves on."""

    def deliver(self, kind, value, shots):
        if kind == "buttons" and value[1] == 1:
            x, y = self.page_point(*self.position)
            if value[0] & 1:
                self.page.touch("touchStart", [(x, y)])
                time.sleep(HOLD_S)
            else:
                self.page.touch("touchEnd", [])
        else:
            super().deliver(kind, value, shots)


class PadPlayer(TouchPlayer):
    """Plays a script with the controller stand-in for the arrows, Enter and Escape."""

    def polled(self, times=2):
        start = self.page.evaluate("bludiste.state().gamepadPolls")
        deadline = time.time() + 10
        while self.page.evaluate("bludiste.state().gamepadPolls") < start + times:
            if time.time() > deadline:
                raise script.ScriptError("the page does not read the controller")
            time.sleep(0.01)

    def button(self, index, pressed):
        self.page.evaluate("(function(){var b=window.testPad.buttons[%d];b.pressed=%s;b.value=%d;"
                           "window.testPad.timestamp++;})()" % (index, "true" if pressed else "false",
                                                                 1 if pressed else 0))
        self.polled()

    def deliver(self, kind, value, shots):
        if kind == "key" and value[0] in PAD_BUTTONS:
            self.button(PAD_BUTTONS[value[0]], True)
            self.button(PAD_BUTTONS[value[0]], False)
        elif kind in ("move", "buttons"):
            script.PagePlayer.deliver(self, kind, value, shots)
        else:
            super().deliver(kind, value, shots)


def layout(page):
    """The picture's place (the page's placement), the controls' rectangles, the viewport."""
    return page.evaluate("""(function() {
        var box = function(el) { var r = el.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
        var p = bludiste.state().placement;
        return {canvas: [p.x, p.y, p.x + p.width, p.y + p.height], mode: p.mode, factor: p.factor,
                viewport: [document.documentElement.clientWidth, document.documentElement.clientHeight],
                controls: Array.from(document.querySelectorAll('#dotyk button')).filter(function(b) {
                    return getComputedStyle(b).visibility !== 'hidden' && b.offsetWidth > 0; }).map(box)};
    })()""")


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def check_layout(results, page, what):
    lay = layout(page)
    c, (vw, vh) = lay["canvas"], lay["viewport"]
    w, h = c[2] - c[0], c[3] - c[1]
    whole = c[0] >= -0.01 and c[1] >= -0.01 and c[2] <= vw + 0.01 and c[3] <= vh + 0.01
    aspect = abs(w * 3 - h * 4) < 2
    # Sharp: a whole factor, the sharp fill (a whole factor reduced smoothly), or below one
    # device pixel a pixel a smooth reduction.
    sharp = (lay["mode"] == "whole" and abs(lay["factor"] - round(lay["factor"])) < 0.01) or \
        (lay["mode"] == "fill" and lay["factor"] > 1) or (lay["mode"] == "reduced" and lay["factor"] < 1)
    clear = lay["controls"] and not any(overlaps(b, c) for b in lay["controls"])
    results.check(whole and aspect and sharp and clear,
                  what + ": the whole picture seen, sharp, the controls beside it",
                  "layout %r" % lay)


def save_screenshot(page, path):
    with open(path, "wb") as f:
        f.write(page.screenshot())


def clear_store(page):
    """Empties the page's storage: the next start has the packed files alone."""
    page.evaluate("""new Promise(function(resolve, reject) {
        var open = indexedDB.open('bludiste', 1);
        open.onupgradeneeded = function() { open.result.createObjectStore('soubory'); };
        open.onerror = function() { reject(open.error); };
        open.onsuccess = function() {
            var tx = open.result.transaction('soubory', 'readwrite');
            tx.objectStore('soubory').clear();
            tx.oncomplete = function() { open.result.close(); resolve(true); };
            tx.onabort = function() { reject(tx.error); };
        };
    })""")


def run_all(browser, url, runner, results, out, level_set, compare, store_file, shots_dir, screens,
            high_score):
    """The touch, typing and controller checks, each against the runner (browser: one of
    their own, with an empty profile): screens walks the first level and shows the table,
    high_score plays the test level to a high score with a Czech name."""
    walk, touch_high_score = by_touch(screens), by_touch(high_score)
    # Landscape: the first level walked by swipes, the table tapped.
    page = browser.open_page("about:blank")
    page.emulate_phone(844, 390)
    page.navigate(url + "?virtual-clock")
    player = TouchPlayer(page)
    player.wait_ready()
    results.check(page.evaluate("bludiste.state().touch") is True, "a phone's page shows the touch controls")
    check_layout(results, page, "844 x 390")
    if shots_dir:
        player.shots_prefix = os.path.join(shots_dir, "phone-844x390-")
    canvas = player.play(walk)
    walked = runner.run(runner.game_dir(), walk)
    compare(results, out, "the play screen after swipes", canvas, walked, "play")
    compare(results, out, "the table entry tapped", canvas, walked, "table")

    # A finger held still is a held button.
    page.navigate(url + "?virtual-clock")
    player = HoldPlayer(page)
    player.wait_ready()
    canvas = player.play(HELD_PRESS)
    held = runner.run(runner.game_dir(), HELD_PRESS)
    results.check(pictures.read_png_rgb(os.path.join(held, "menu.png")) !=
                  pictures.read_png_rgb(os.path.join(held, "held.png")), "a held press changes the runner's menu")
    compare(results, out, "the menu's entry held by a finger", canvas, held, "held")
    compare(results, out, "the table after the entry held", canvas, held, "table")
    player = TouchPlayer(page)

    # Both ways up: a game to a high score by touch alone, the name on the system keyboard.
    ran = runner.run(runner.game_dir(level_set), touch_high_score)
    for width, height in ((844, 390), (390, 844)):
        size = "%d x %d" % (width, height)
        page.emulate_phone(width, height)
        store_file(page, "BLUDISTE.BLD", level_set)
        page.navigate(url + "?virtual-clock")
        player.wait_ready()
        if height > width:
            check_layout(results, page, size)
        if shots_dir:
            player.shots_prefix = os.path.join(shots_dir, "phone-%dx%d-" % (width, height))
        canvas = player.play(touch_high_score)
        for name, what in (("dialog", "the name dialog reached by touch"),
                           ("name", "the Czech name typed on the system keyboard"),
                           ("table", "the table after a game by touch alone")):
            compare(results, out, "%s (%s)" % (what, size), canvas, ran, name)
        results.check(page.evaluate("bludiste.state().editing") is False and
                      page.evaluate("document.activeElement && document.activeElement.id") != "psani",
                      "the system keyboard's input lets go when the line editor ends (%s)" % size)
        page.evaluate("bludiste.stored()")
        clear_store(page)
    page.close()

    # A game controller walks the player and Start holds the program.
    page = browser.open_page("about:blank")
    page.send("Page.addScriptToEvaluateOnNewDocument", {"source": PAD_STAND_IN})
    page.navigate(url + "?virtual-clock")
    pad = PadPlayer(page)
    pad.wait_ready()
    page.evaluate("window.dispatchEvent(new Event('gamepadconnected')), true")
    canvas = pad.play(walk)
    compare(results, out, "the play screen after the controller's d-pad", canvas, walked, "play")
    compare(results, out, "the table after the controller's B", canvas, walked, "table")
    check_pause(results, page, pad)
    page.close()


def check_pause(results, page, pad):
    """Start holds the program where it is: its clock does not move on until Start again."""
    halted = page.evaluate("bludiste.state().halted") / 1000
    pad.button(START, True)
    pad.button(START, False)
    page.evaluate("window.testRun = bludiste.advance(%d); true" % (halted + 500))
    time.sleep(1)
    held = page.evaluate("bludiste.state()")
    before = page.evaluate("bludiste.pixels()")
    pad.button(START, True)
    pad.button(START, False)
    went_on = page.evaluate("window.testRun", timeout=60)
    after = page.evaluate("bludiste.state()")
    results.check(held["paused"] and held["halted"] / 1000 == halted and went_on is not None and
                  went_on >= halted + 500 and not after["paused"] and base64.b64decode(before),
                  "the controller's Start holds the program and lets it go",
                  "held %r, then %r" % (held, went_on))
