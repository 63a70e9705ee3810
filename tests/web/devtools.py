# A headless Chromium driven through its DevTools protocol over a pipe (no port is opened):
# start it with an empty profile, open a page, evaluate scripts in it, send key and mouse
# events, and read the browser's own process figures.
import json
import os
import shutil
import subprocess
import tempfile
import threading


class DevToolsError(Exception):
    pass


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """One Chromium with a fresh, empty profile, ended by close()."""

    def __init__(self, chromium, width=1400, height=1200, extra_args=()):
        self.profile = tempfile.mkdtemp(prefix="bludiste-chromium-")
        args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + self.profile, "--remote-debugging-pipe",
                "--window-size=%d,%d" % (width, height), *extra_args]
        if os.geteuid() == 0:
            args.append("--no-sandbox")      # Chromium's sandbox refuses to run as root
        args.append("about:blank")
        # Chromium reads the protocol's commands from descriptor 3 and answers on 4.
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def descriptors():
            # A pipe already at 3 or 4 (a fresh process's first) only loses its close-on-exec.
            for fd, at in ((to_browser_r, 3), (from_browser_w, 4)):
                if fd == at:
                    os.set_inheritable(fd, True)
                else:
                    os.dup2(fd, at)

        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT, preexec_fn=descriptors,
                                        close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.next_id = 0
        self.lock = threading.Condition()
        self.replies = {}
        self.events = []
        self.closed = False
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        buffer = b""
        while True:
            try:
                chunk = os.read(self.from_browser, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                with self.lock:
                    self.closed = True
                    self.lock.notify_all()
                return
            buffer += chunk
            while b"\0" in buffer:
                message, buffer = buffer.split(b"\0", 1)
                data = json.loads(message)
                with self.lock:
                    if "id" in data:
                        self.replies[data["id"]] = data
                    else:
                        self.events.append(data)
                    self.lock.notify_all()

    def send(self, method, params=None, session=None, timeout=60):
        return self.reply(self.post(method, params, session), method, timeout)

    def post(self, method, params=None, session=None):
        """Sends a command without waiting for its answer; its number for reply()."""
        with self.lock:
            self.next_id += 1
            ident = self.next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        return ident

    def reply(self, ident, method, timeout=60):
        """The answer to command ident."""
        with self.lock:
            if not self.lock.wait_for(lambda: ident in self.replies or self.closed, timeout):
                raise DevToolsError("%s: no answer within %d s" % (method, timeout))
            if ident not in self.replies:
                raise DevToolsError("%s: the browser has gone" % method)
            reply = self.replies.pop(ident)
        if "error" in reply:
            raise DevToolsError("%s: %s" % (method, reply["error"].get("message")))
        return reply.get("result", {})

    def open_page(self, url):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, session)
        page.send("Page.enable")
        page.send("Runtime.enable")
        page.navigate(url)
        return page

    def process_cpu_seconds(self):
        """The processor time of every process of the browser, by the browser's own count."""
        info = self.send("SystemInfo.getProcessInfo")
        return sum(p.get("cpuTime", 0) for p in info.get("processInfo", []))

    def close(self):
        try:
            self.send("Browser.close", timeout=10)
        except DevToolsError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for fd in (self.to_browser, self.from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session

    def send(self, method, params=None, timeout=60):
        return self.browser.send(method, params, self.session, timeout)

    def navigate(self, url):
        """Goes to url; True when the page asked first (before it is left), which is
        accepted. The navigation is answered only once the question is."""
        ident = self.browser.post("Page.navigate", {"url": url}, self.session)
        asked = self.answer_question()
        self.browser.reply(ident, "Page.navigate")
        return asked

    def reload(self):
        """Reloads; True when the page asked first (before it is left), which is accepted."""
        self.send("Page.reload", {"ignoreCache": False})
        return self.answer_question()

    def close(self):
        """Closes the tab; True when the page asked first (accepted)."""
        self.send("Page.close")
        return self.answer_question()

    def answer_question(self, wait=0.5):
        """Accepts the question the page asks before it is left, if it asks within wait s."""
        def asked():
            for e in self.browser.events:
                if e.get("method") == "Page.javascriptDialogOpening" and e.get("sessionId") == self.session:
                    self.browser.events.remove(e)
                    return True
            return False
        with self.browser.lock:
            found = self.browser.lock.wait_for(asked, wait)
        if found:
            self.send("Page.handleJavaScriptDialog", {"accept": True})
        return found

    def evaluate(self, expression, timeout=60):
        """The value of a script expression; promises are waited for."""
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True}, timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise DevToolsError("script failed: %s" % text)
        return result.get("result", {}).get("value")

    def evaluate_as_user(self, expression):
        """Evaluates as if in a user's click (what full screen needs); the value."""
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True, "userGesture": True})
        return result.get("result", {}).get("value")

    def viewport(self, width, height, scale=1, mobile=False):
        """The page's viewport as a window of width x height CSS pixels would give it."""
        self.send("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                         "deviceScaleFactor": scale, "mobile": mobile})

    def screenshot(self):
        """The page as the browser shows it: PNG bytes."""
        import base64
        return base64.b64decode(self.send("Page.captureScreenshot", {"format": "png"})["data"])

    def key(self, code, key, text="", modifiers=0, key_code=0):
        """A press and release of the physical key code making key (and text)."""
        down = {"type": "keyDown" if text else "rawKeyDown", "code": code, "key": key,
                "modifiers": modifiers, "windowsVirtualKeyCode": key_code}
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        self.send("Input.dispatchKeyEvent", down)
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", "code": code, "key": key,
                                             "modifiers": modifiers, "windowsVirtualKeyCode": key_code})

    def touch(self, kind, points):
        """A touch event: touchStart, touchMove, touchEnd; points [(x, y)] in the page's pixels."""
        self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [
            {"x": x, "y": y, "id": i, "radiusX": 1, "radiusY": 1, "force": 1} for i, (x, y) in enumerate(points)]})

    def emulate_phone(self, width, height, scale=3):
        """A phone's viewport of width x height CSS pixels with a touch screen."""
        self.send("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                         "deviceScaleFactor": scale, "mobile": True})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def mouse(self, kind, x, y, buttons, button="none"):
        """A mouse event at (x, y) in the page's pixels: mouseMoved, or mousePressed and
        mouseReleased of button; buttons is the mask held afterwards (1 left, 2 right, 4 middle)."""
        params = {"type": kind, "x": x, "y": y, "buttons": buttons, "button": button}
        if kind != "mouseMoved":
            params["clickCount"] = 1
        self.send("Input.dispatchMouseEvent", params)
