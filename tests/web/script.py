# The runner's script language (bludiste-run --help) read into a timeline, as the runner
# reads it, and played in the browser as real key and mouse events on the page's virtual
# clock: the page stops at each event's time, the events go in, the page moves on.
import base64

KEY_BURST = 16          # key presses at one instant, as the runner delivers them
CLICK_HOLD_MS = 50

# The runner's named keys as the page's key events: (code, key, text).
NAMED_KEYS = {
    "enter": ("Enter", "Enter", "\r"), "escape": ("Escape", "Escape", ""),
    "backspace": ("Backspace", "Backspace", ""), "tab": ("Tab", "Tab", ""),
    "space": ("Space", " ", " "), "up": ("ArrowUp", "ArrowUp", ""),
    "down": ("ArrowDown", "ArrowDown", ""), "left": ("ArrowLeft", "ArrowLeft", ""),
    "right": ("ArrowRight", "ArrowRight", ""), "home": ("Home", "Home", ""), "end": ("End", "End", ""),
    "pgup": ("PageUp", "PageUp", ""), "pgdn": ("PageDown", "PageDown", ""),
    "insert": ("Insert", "Insert", ""), "delete": ("Delete", "Delete", ""),
}
for n in range(1, 13):
    NAMED_KEYS["f%d" % n] = ("F%d" % n, "F%d" % n, "")

# A US layout for the runner's one-character key names.
US_SHIFTED = dict(zip("!@#$%^&*()_+{}|:\"~<>?", "1234567890-=[]\\;'`,./"))
US_CODES = {"-": "Minus", "=": "Equal", "[": "BracketLeft", "]": "BracketRight", "\\": "Backslash",
            ";": "Semicolon", "'": "Quote", "`": "Backquote", ",": "Comma", ".": "Period", "/": "Slash"}

# The Czech layout for typed text: the letters of the top row and beside it, and the dead
# keys for the rest (acute on "=", caron with Shift on "="), as a Czech keyboard gives them.
CZECH_ROW = {"ě": "Digit2", "š": "Digit3", "č": "Digit4", "ř": "Digit5", "ž": "Digit6", "ý": "Digit7",
             "á": "Digit8", "í": "Digit9", "é": "Digit0", "ú": "BracketLeft", "ů": "Semicolon"}
CZECH_PUNCTUATION = {".": "Period", ",": "Comma"}   # where the US layout has them (file names)
ACUTE = {"ó": "o", "Ó": "O", "Ú": "U", "ĺ": "l", "Ĺ": "L", "ŕ": "r", "Ŕ": "R"}
CARON = {"ď": "d", "ť": "t", "ň": "n", "Ď": "D", "Ť": "T", "Ň": "N", "Ů": "U", "ľ": "l", "Ľ": "L"}

SHIFT, CTRL, ALT = 8, 2, 1      # the protocol's modifier bits


class ScriptError(Exception):
    pass


def us_char_key(c):
    """(code, key, text, shift) of a character of the US layout."""
    base = US_SHIFTED.get(c, c)
    shift = c in US_SHIFTED or c.isupper()
    if base.isalpha():
        code = "Key" + base.upper()
    elif base.isdigit():
        code = "Digit" + base
    elif base == " ":
        code = "Space"
    elif base in US_CODES:
        code = US_CODES[base]
    else:
        raise ScriptError("no key gives %r" % c)
    return code, c, c, shift


def letter_code(c):
    # QWERTZ: Y and Z change places.
    base = {"y": "z", "z": "y"}.get(c.lower(), c.lower())
    return "Key" + base.upper()


def czech_presses(c):
    """The key presses of a Czech keyboard that type c: [(code, key, text, modifiers)]."""
    if c == " ":
        return [("Space", " ", " ", 0)]
    if c.isascii() and c.isalpha():
        return [(letter_code(c), c, c, SHIFT if c.isupper() else 0)]
    if c in CZECH_PUNCTUATION:
        return [(CZECH_PUNCTUATION[c], c, c, 0)]
    lower = c.lower()
    if lower in CZECH_ROW:
        # Capitals of the top row come with Caps Lock: the same key, no Shift.
        return [(CZECH_ROW[lower], c, c, 0)]
    if c in ACUTE or c in CARON:
        dead = ("Equal", "Dead", "", 0) if c in ACUTE else ("Equal", "Dead", "", SHIFT)
        base = (ACUTE.get(c) or CARON.get(c))
        return [dead, (letter_code(base), c, c, SHIFT if base.isupper() else 0)]
    raise ScriptError("the Czech layout has no key for %r" % c)


def runner_words(c):
    """How many key words the runner's type makes of c (its own dead keys compose)."""
    if c in "=+":
        return 2
    return 2 if c.lower() in CZECH_ROW or c in ACUTE or c in CARON else 1


def named_key(name):
    """The page's key event for a runner key name: (code, key, text, modifiers)."""
    rest, mods = name, 0
    changed = True
    while changed:
        changed = False
        for prefix, bit in (("shift+", SHIFT), ("ctrl+", CTRL), ("alt+", ALT)):
            if rest.lower().startswith(prefix) and len(rest) > len(prefix):
                rest, mods, changed = rest[len(prefix):], mods | bit, True
    if len(rest) == 1:
        code, key, text, shift = us_char_key(rest)
        if mods & SHIFT and rest.isalpha():
            key = text = rest.upper()
        if mods & (CTRL | ALT):
            text = ""
        return code, key, text, mods | (SHIFT if shift else 0)
    if rest.lower() not in NAMED_KEYS:
        raise ScriptError("the browser test knows no key %r" % name)
    code, key, text = NAMED_KEYS[rest.lower()]
    return code, key, text, mods


def parse(text, typed_as_text=False):
    """The timeline of a runner script: [(time ms, kind, value)], and its end time. With
    typed_as_text a type command is one ("text", TEXT) event, as a system keyboard sends it."""
    events, now, burst, buttons = [], 0, 0, 0

    def press(presses, words=1):
        nonlocal burst
        burst += words
        if burst > KEY_BURST:
            raise ScriptError("more than %d key presses at one instant" % KEY_BURST)
        for p in presses:
            events.append((now, "key", p))

    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        command, _, rest = raw.lstrip().partition(" ")
        if command == "type" and typed_as_text:
            events.append((now, "text", rest))
            continue
        if command == "type":
            for c in rest:
                press(czech_presses(c), runner_words(c))
            continue
        args = rest.split("#")[0].split() if command != "key" else rest.split()
        if command == "key" and len(args) > 1 and args[1].startswith("#"):
            args = args[:1]
        if command == "wait":
            ms = int(args[0])
            now += ms
            if ms:
                burst = 0
        elif command == "key":
            times = int(args[1]) if len(args) > 1 else 1
            for _ in range(times):
                press([named_key(args[0])])
        elif command == "mouse":
            events.append((now, "move", (int(args[0]), int(args[1]))))
        elif command in ("down", "up"):
            bit = {"left": 1, "right": 2, "middle": 4}[args[0].lower()]
            buttons = buttons | bit if command == "down" else buttons & ~bit
            events.append((now, "buttons", (buttons, bit)))
        elif command == "click":
            bit = {"left": 1, "right": 2, "middle": 4}[(args[2] if len(args) > 2 else "left").lower()]
            events.append((now, "move", (int(args[0]), int(args[1]))))
            buttons |= bit
            events.append((now, "buttons", (buttons, bit)))
            now += CLICK_HOLD_MS
            buttons &= ~bit
            events.append((now, "buttons", (buttons, bit)))
        elif command == "shot":
            events.append((now, "shot", args[0]))
        elif command == "quit":
            events.append((now, "quit", None))
        else:
            raise ScriptError("line %d: unknown command %r" % (number, command))
    return events, now


BUTTON_NAMES = {1: "left", 2: "right", 4: "middle"}


class PagePlayer:
    """Plays a timeline in a page opened with ?virtual-clock."""

    def __init__(self, page, probe=None):
        """probe: a script expression evaluated at each shot, its values by the shot's name
        in probed."""
        self.page = page
        self.position = (320, 240)
        self.buttons = 0
        self.probe = probe
        self.probed = {}

    def wait_ready(self, timeout=60):
        import time
        deadline = time.time() + timeout
        while time.time() < deadline:
            state = self.page.evaluate("window.bludiste ? bludiste.state() : null")
            if state and state["halted"] >= 0:
                return state
            time.sleep(0.05)
        raise ScriptError("the page did not start within %d s" % timeout)

    def advance(self, ms, may_end=False):
        """Lets the program run to ms; False when it has ended (and may_end says it may)."""
        stopped = self.page.evaluate("bludiste.advance(%d)" % ms, timeout=300)
        if stopped is None or stopped < 0:
            if may_end:
                return False
            raise ScriptError("the program ended before %d ms" % ms)
        return True

    def page_point(self, x, y):
        r = self.page.evaluate("(function(){var r=document.getElementById('obrazovka')"
                               ".getBoundingClientRect();return [r.left,r.top,r.width,r.height];})()")
        return r[0] + (x + 0.5) * r[2] / 640, r[1] + (y + 0.5) * r[3] / 480

    def deliver(self, kind, value, shots):
        if kind == "key":
            code, key, text, mods = value
            if mods & ALT:
                self.page.key("AltLeft", "Alt", modifiers=ALT)
            self.page.key(code, key, text, mods)
        elif kind == "move":
            self.position = value
            x, y = self.page_point(*value)
            self.page.mouse("mouseMoved", x, y, self.buttons)
        elif kind == "buttons":
            mask, bit = value
            x, y = self.page_point(*self.position)
            pressed = mask & bit
            self.buttons = mask
            self.page.mouse("mousePressed" if pressed else "mouseReleased", x, y, mask, BUTTON_NAMES[bit])
        elif kind == "shot":
            # The events of this instant are in and the picture drawn: read the canvas.
            self.page.evaluate("bludiste.advance(0)")
            shots[value] = base64.b64decode(self.page.evaluate("bludiste.pixels()"))
            if self.probe:
                self.probed[value] = self.page.evaluate(self.probe)

    def play(self, text, to_end=False):
        """Runs the script; the canvas at each shot, RGBA, by name. With to_end the program
        must end by itself before the script's time is over."""
        events, end = parse(text)
        shots = {}
        for time_ms, kind, value in events:
            if kind == "quit":
                break
            if not self.advance(time_ms, to_end):
                return shots
            self.deliver(kind, value, shots)
        if self.advance(end, to_end) and to_end:
            raise ScriptError("the program did not end")
        return shots
