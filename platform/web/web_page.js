// The page side of the web backend: the canvas, keyboard and mouse events, Web Audio, the
// program's files kept in IndexedDB, the waits that yield to the browser, and the virtual
// clock that tests drive (window.bludiste).
mergeInto(LibraryManager.library, {
  $Page: {
    width: 640,
    height: 480,
    sampleRate: 48000,
    // Input events for the program: [kind, a, b, c, text]; kinds as web_backend.cpp has them.
    events: [],
    waker: null,          // ends the wait in progress early (input, the clock's limit)
    soonQueue: [],
    ended: false,
    // A hidden page holds the program (a game is not played unseen) and its clock.
    hiddenSince: -1,
    hiddenMs: 0,
    held: [],
    // The player's pause (a controller's Start) holds the program the same way.
    paused: false,
    // The picture.
    canvas: null,
    context: null,
    image: null,          // an ImageData over the program's picture
    imageAt: 0,
    framePending: false,
    lastDrawMs: -1e9,
    drawIntervalMs: 25,   // after a frame drawn, the next at the program's yield after this
    drawLateMs: 20,       // or by a timer this much later, if the program has not yielded
    drawTimer: null,
    firstPictureMs: -1,
    leftAlt: false,
    fill: false,          // Alt+F: the sharp fill instead of the largest whole factor
    placement: null,      // where the picture and the page's lines lie (Page.layout)
    // The canvases' contexts: opaque, and desynchronized, that is, handed to the browser's
    // display compositor straight as drawn: the page's own compositor then has nothing
    // to do at each browser frame, which in Chromium with software compositing halves
    // the cost of a picture that changes all the time.
    canvasKind: {alpha: false, desynchronized: true},
    big: null,            // the enlarged picture (the sharp fill, a whole factor of 2 or more)
    bigContext: null,
    bigImage: null,       // its pixels, which the page enlarges itself
    bigPixels: null,
    enlarged: false,      // it is shown, and kept up to date
    keyboardLocked: false,
    // The virtual clock of tests: the limit the program may run to, where it stopped.
    virtual: false,
    wallStartMs: Date.UTC(2026, 0, 1, 12, 0, 0),
    limitUs: 0,
    haltedUs: -1,
    haltWaiters: [],
    // The speaker.
    audio: null,
    audioEnd: 0,
    soundQueued: 0,       // samples queued in all, for the tests
    audioResting: false,  // suspended after a while of silence, until the next sound
    audioHidden: false,   // closed while the page is hidden
    soundEnd: 0,          // where the last sound queued ends (audio clock)
    lastSoundMs: 0,
    restAfterMs: 500,
    // The files: what the store held at the start, names that came packed with the page,
    // changes waiting for their transaction, transactions under way.
    dir: '/bludiste/',
    db: null,
    ownsStore: false,
    storeState: 'own',    // 'waiting' for another tab, 'stopped' after handing over
    stopped: false,
    // What the page does for the program, counted for the benchmark: its waits, the tasks
    // it posts itself, the frames it draws (and the program's retraces, its game frames).
    counts: {waits: 0, tasks: 0, frames: 0},
    releaseStore: null,
    tabs: null,           // a BroadcastChannel between the game's tabs
    restored: {},
    packed: {},
    pending: null,        // a Map, made in setUp (the library's objects are written out as text)
    flushing: 0,
    flushScheduled: false,
    storeWaiters: [],
    storeName: 'soubory',
    // The store's format, in a record of its own under a name no DOS file can have: its
    // records are {data: bytes, hra: 1}, each written by the game. The first format's had
    // no such record and no mark.
    formatKey: ':format',
    format: 2,
    persistAsked: false,
    terminal: '',

    // USB HID usage IDs of the physical keys, by the page's key codes.
    usages: (function() {
      var u = {
        Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46,
        BracketLeft: 47, BracketRight: 48, Backslash: 49, Semicolon: 51, Quote: 52,
        Backquote: 53, Comma: 54, Period: 55, Slash: 56, CapsLock: 57, PrintScreen: 70,
        ScrollLock: 71, Pause: 72, Insert: 73, Home: 74, PageUp: 75, Delete: 76, End: 77,
        PageDown: 78, ArrowRight: 79, ArrowLeft: 80, ArrowDown: 81, ArrowUp: 82,
        NumLock: 83, NumpadDivide: 84, NumpadMultiply: 85, NumpadSubtract: 86, NumpadAdd: 87,
        NumpadEnter: 88, Numpad0: 98, NumpadDecimal: 99, IntlBackslash: 100, ContextMenu: 101,
      };
      var i;
      for (i = 0; i < 26; ++i) u['Key' + String.fromCharCode(65 + i)] = 4 + i;
      for (i = 1; i <= 9; ++i) u['Digit' + i] = 29 + i;
      u.Digit0 = 39;
      for (i = 1; i <= 12; ++i) u['F' + i] = 57 + i;
      for (i = 1; i <= 9; ++i) u['Numpad' + i] = 88 + i;
      return u;
    })(),

    setUp: function() {
      var params = new URLSearchParams(location.search);
      if (params.has('virtual-clock')) {
        Page.virtual = true;
        var start = params.get('virtual-clock');
        var t = start ? Date.parse(start + 'Z') : NaN;
        if (!isNaN(t)) Page.wallStartMs = t;
      }
      var channel = new MessageChannel();
      channel.port1.onmessage = function() {
        var fn = Page.soonQueue.shift();
        if (fn) fn();
      };
      Page.channel = channel;
      Page.pending = new Map();
      Page.canvas = document.getElementById('obrazovka');
      Page.context = Page.canvas.getContext('2d', Page.canvasKind);
      Page.big = document.getElementById('zvetseno');
      try {
        Page.fill = localStorage.getItem('bludiste-obraz') === 'vyplnit';
      } catch (e) {}
      Page.listen();
      Touch.setUp();
      Typing.setUp();
      Gamepad.setUp();
      Page.layout();
      Offline.setUp();
      Page.openStore();
      window.bludiste = Page.testInterface();
      Module['onAbort'] = function(what) {
        Page.note('Hra skončila chybou a dál nepoběží. Obnovte stránku. (' + what + ')');
        Page.finish();
      };
    },

    // A task of its own, right after the current one: not slowed as nested timers are.
    soon: function(fn) {
      Page.counts.tasks++;
      Page.soonQueue.push(fn);
      Page.channel.port2.postMessage(0);
    },

    note: function(text) {
      var n = document.getElementById('zprava');
      if (n) n.textContent = text;
    },

    // ---- input ----

    push: function(event) {
      var last = Page.events[Page.events.length - 1];
      // Moves between two polls: only the last one counts.
      if (event[0] === 2 && last && last[0] === 2) Page.events[Page.events.length - 1] = event;
      else Page.events.push(event);
      if (Page.waker) Page.waker();
    },

    // Keys the browser keeps for itself: reload, its own full screen, its tools, and its
    // shortcuts with Ctrl.
    browserKeeps: function(e) {
      return e.key === 'F5' || e.key === 'F11' || e.key === 'F12' || e.metaKey ||
             (e.ctrlKey && !e.altKey && /^[a-z0-9+\-=]$/i.test(e.key) && !Page.virtual);
    },

    onKeyDown: function(e) {
      // An input method at work (a phone's keyboard): its text comes as text.
      if (Page.ended || e.isComposing || e.keyCode === 229) return;
      if (e.code === 'AltLeft') Page.leftAlt = true;
      if (!e.altKey) Page.leftAlt = false;
      Page.startAudio();
      // The page's own keys, which the game does not see: full screen, the fill.
      if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
        e.preventDefault();
        if (!e.repeat) Page.toggleFullScreen();
        return;
      }
      if (e.altKey && !e.ctrlKey && e.code === 'KeyF') {
        e.preventDefault();
        if (!e.repeat) Page.toggleFill();
        return;
      }
      if (!Page.browserKeeps(e)) e.preventDefault();
      // A system keyboard's keys may come without a physical key: named keys by their name.
      var usage = Page.usages[e.code] || (e.code ? 0 : Page.usages[e.key] || 0);
      // e.key is the character the layout made of the press, or the name of a key.
      var text = Array.from(e.key).length === 1 ? e.key : '';
      if (!usage && !text) return;
      var altGraph = e.getModifierState && e.getModifierState('AltGraph');
      var mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey && !altGraph ? 2 : 0) |
                 (Page.leftAlt && !altGraph ? 4 : 0) |
                 (e.getModifierState && e.getModifierState('NumLock') ? 8 : 0);
      var lower = text.toLowerCase();
      var letter = lower >= 'a' && lower <= 'z' && lower.length === 1 ? lower.charCodeAt(0) : 0;
      Page.push([1, usage, mods, letter, text]);
    },

    onKeyUp: function(e) {
      if (e.code === 'AltLeft') Page.leftAlt = false;
      if (!Page.ended && !Page.browserKeeps(e)) e.preventDefault();
    },

    // The pointer in picture pixels, clamped to the picture's edge.
    pointAt: function(e) {
      var r = e.target.getBoundingClientRect();
      var x = Math.floor((e.clientX - r.left) * Page.width / r.width);
      var y = Math.floor((e.clientY - r.top) * Page.height / r.height);
      return [Math.min(Page.width - 1, Math.max(0, x)), Math.min(Page.height - 1, Math.max(0, y))];
    },

    onPointer: function(e) {
      if (Page.ended || Touch.onPointer(e)) return;
      var p = Page.pointAt(e);
      Page.push([2, p[0], p[1], 0, '']);
      if (e.type === 'pointerdown') {
        Page.startAudio();
        e.target.setPointerCapture(e.pointerId);
      }
      if (e.type !== 'pointermove') {
        Page.push([3, e.buttons & 7, 0, 0, '']);
        e.preventDefault();
      }
    },

    listen: function() {
      Page.keyDown = function(e) { Page.onKeyDown(e); };
      Page.keyUp = function(e) { Page.onKeyUp(e); };
      window.addEventListener('keydown', Page.keyDown);
      window.addEventListener('keyup', Page.keyUp);
      window.addEventListener('blur', function() { Page.leftAlt = false; });
      [Page.canvas, Page.big].forEach(function(c) {
        ['pointermove', 'pointerdown', 'pointerup'].forEach(function(type) {
          c.addEventListener(type, Page.onPointer);
        });
        c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      });
      window.addEventListener('resize', Page.layout);
      document.addEventListener('visibilitychange', Page.onVisibility);
      Page.onVisibility();
      document.addEventListener('fullscreenchange', Page.onFullScreen);
      window.addEventListener('pagehide', function() { Page.flushFiles(); });
      window.addEventListener('beforeunload', Page.onLeaving);
      var again = document.getElementById('hrat-znovu');
      if (again) again.addEventListener('click', function() { location.reload(); });
      // An error in the page's own script leaves the program stopped where it was.
      var failed = function() {
        if (!Page.ended) Page.note('Hra narazila na chybu a dál nepoběží. Obnovte stránku.');
      };
      window.addEventListener('error', failed);
      window.addEventListener('unhandledrejection', failed);
      var button = document.getElementById('cela-obrazovka');
      if (button) {
        button.addEventListener('click', function() {
          button.blur();
          Page.toggleFullScreen();
        });
      }
    },

    // F5, Ctrl+R, Ctrl+W, closing the tab: the browser asks first while the player would
    // lose something (the program tells what), as the game itself asks nothing.
    workAtStake: function() {
      return !Page.ended && Page.ownsStore && Page.ask('_bludiste_web_work_at_stake') !== 0;
    },

    // A question to the program (an export that does not wait), 0 before it runs.
    ask: function(name) {
      return Module['calledRun'] && !Page.ended ? Module[name]() : 0;
    },

    onLeaving: function(e) {
      Page.flushFiles();
      if (!Page.workAtStake()) return;
      e.preventDefault();
      e.returnValue = '';
    },

    onVisibility: function() {
      if (!Page.virtual) Page.hold();
    },

    setPaused: function(on) {
      Page.paused = on;
      document.getElementById('plocha').classList.toggle('pauza', on);
      Page.hold();
    },

    // A hidden page or a pause holds the program and its clock; the end of both lets it go.
    hold: function() {
      if ((document.hidden && !Page.virtual) || Page.paused) {
        if (Page.hiddenSince < 0) Page.hiddenSince = performance.now();
        // The audio would run on unheard, and even a suspended context keeps the
        // browser's sound service busy: it is closed, and made anew when the page shows.
        if (Page.audio) {
          Page.audio.close();
          Page.audio = null;
          Page.audioResting = false;
          Page.audioHidden = true;
        }
      } else if (Page.hiddenSince >= 0) {
        if (Page.audioHidden) {
          Page.audioHidden = false;
          Page.startAudio();
        }
        Page.hiddenMs += performance.now() - Page.hiddenSince;
        Page.hiddenSince = -1;
        Page.held.splice(0).forEach(function(go) { Page.soon(go); });
      }
    },

    // ---- the picture ----

    // Lays the page out in the window (or the screen): the picture enlarged by the largest
    // whole factor of device pixels that fits, so that every pixel is sharp, or filling it
    // (Alt+F: enlarged by the next whole factor, then reduced smoothly); below factor 1
    // reduced smoothly, so that all of it shows. The page's lines go into the border it
    // leaves, below or beside it, or over the border where neither has room: they never
    // cost a factor. Keeps in Page.placement, and tells in a 'bludiste-layout' event of
    // the window, where the picture lies and the border free on each side (CSS pixels):
    // other controls belong there, never over the picture.
    layout: function() {
      var root = document.documentElement;
      // The touch controls keep their room free (a column each side, or a band below): the
      // page is laid out in what is left, at (ox, oy).
      var room = Touch.room(root.clientWidth, root.clientHeight);
      var ox = room[0], oy = room[1], W = room[2], H = room[3];
      var dpr = window.devicePixelRatio || 1;
      var snap = function(v) { return Math.round(v * dpr) / dpr; };
      var k = Math.floor(Math.min(W * dpr / Page.width, H * dpr / Page.height));
      var fit = Math.min(W / Page.width, H / Page.height);
      // On a screen of fine pixels (a phone's) the fill's blended edges are too fine to
      // see, and a whole factor may leave half of it unused.
      var fill = Page.fill || (dpr >= 2 && k / dpr < 0.75 * fit);
      var mode = k < 1 ? 'reduced' : fill ? 'fill' : 'whole';
      var scale = mode === 'whole' ? k / dpr : fit;
      var lines = document.getElementById('radky');
      lines.classList.remove('pres', 'vedle');
      lines.style.width = W + 'px';
      var lh = lines.offsetHeight;
      // Reduced anyway, the picture may be a little smaller still to leave the lines room.
      if (mode === 'reduced' && Page.height * scale + lh > H && (H - lh) / Page.height * Page.width >= 160)
        scale = Math.min(W / Page.width, (H - lh) / Page.height);
      var w = Math.floor(Page.width * scale * dpr) / dpr, h = Math.floor(Page.height * scale * dpr) / dpr;
      if (mode === 'fill' && w * dpr === Page.width * k && h * dpr === Page.height * k) mode = 'whole';
      var x = snap((W - w) / 2), y = snap((H - h) / 2);
      // The lines: below the picture (the two centred together), else beside it on the
      // right, else over the border at the bottom.
      var where = 'below';
      var at = {x: 0, y: 0, width: W, height: lh};
      if (lh <= H - h) {
        y = snap((H - h - lh) / 2);
        at.y = y + h;
      } else {
        var side = W - x - w;
        lines.classList.add('vedle');
        lines.style.width = side + 'px';
        if (side >= 160 && lines.offsetHeight <= H) {
          where = 'beside';
          at = {x: x + w, y: H - lines.offsetHeight, width: side, height: lines.offsetHeight};
        } else {
          where = 'over';
          lines.classList.remove('vedle');
          lines.classList.add('pres');
          lines.style.width = W + 'px';
          at = {x: 0, y: H - lines.offsetHeight, width: W, height: lines.offsetHeight};
        }
      }
      x += ox;
      y += oy;
      at.x += ox;
      at.y += oy;
      lines.style.left = at.x + 'px';
      lines.style.top = at.y + 'px';
      at.where = where;
      [Page.canvas, Page.big].forEach(function(c) {
        c.style.left = x + 'px';
        c.style.top = y + 'px';
        c.style.width = w + 'px';
        c.style.height = h + 'px';
      });
      ['nahravam', 'jinde'].forEach(function(id) {
        var el = document.getElementById(id);
        el.style.left = x + 'px';
        el.style.top = y + 'px';
        el.style.width = w + 'px';
        el.style.height = h + 'px';
      });
      // The enlarged picture, whole factor e: in the fill, the browser then reduces it
      // smoothly; at a whole factor of 2 or more it is shown as it is, pixel for pixel. A
      // software compositor copies that at a fraction of the cost of enlarging the picture
      // itself at every frame the picture changed.
      var e = mode === 'fill' ? Math.ceil(w * dpr / Page.width) : mode === 'whole' && k >= 2 ? k : 0;
      var plocha = document.getElementById('plocha');
      Page.canvas.classList.toggle('plynule', mode === 'reduced');
      plocha.classList.toggle('vyplnit', mode === 'fill');
      plocha.classList.toggle('zvetseno', e > 0);
      Page.placement = {x: x, y: y, width: w, height: h, mode: mode, factor: w * dpr / Page.width,
                        border: {left: x, top: y, right: root.clientWidth - x - w,
                                 bottom: root.clientHeight - y - h}, lines: at};
      var enlarged = Page.enlarged;
      Page.enlarged = e > 0;
      if (e) {
        if (Page.big.width !== Page.width * e) {
          Page.big.width = Page.width * e;
          Page.big.height = Page.height * e;
          Page.bigContext = Page.big.getContext('2d', Page.canvasKind);
          Page.bigImage = new ImageData(Page.big.width, Page.big.height);
          Page.bigPixels = new Uint32Array(Page.bigImage.data.buffer);
          enlarged = false;
        }
        if (!enlarged) Page.enlarge(0, 0, Page.width, Page.height);
      } else if (enlarged) {
        // Not shown: its memory goes, and the picture is the canvas's own again.
        Page.big.width = Page.big.height = 1;
        Page.bigContext = Page.bigImage = Page.bigPixels = null;
        if (Page.source()) Page.context.putImageData(Page.source(), 0, 0);
      }
      window.dispatchEvent(new CustomEvent('bludiste-layout', {detail: Page.placement}));
      return Page.placement;
    },

    // The program's picture (an ImageData over its memory, made anew after the memory
    // grew), null before the first one.
    source: function() {
      if (Page.image && Page.image.data.buffer !== HEAPU8.buffer) Page.image = null;
      if (!Page.image && Page.imageAt) {
        Page.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, Page.imageAt, Page.width * Page.height * 4),
                                   Page.width, Page.height);
      }
      return Page.image;
    },

    // Rectangle (x, y, w, h) of the picture into the enlarged canvas, each pixel e x e. The
    // page enlarges it itself: a canvas drawn from another copies all of that one first.
    enlarge: function(x, y, w, h) {
      var source = Page.source();
      if (!source) return;
      var from = new Uint32Array(source.data.buffer, source.data.byteOffset, Page.width * Page.height);
      var to = Page.bigPixels, e = Page.big.width / Page.width, line = Page.big.width;
      for (var row = y; row < y + h; ++row) {
        var s = row * Page.width + x, first = row * e * line + x * e, d = first;
        for (var col = 0; col < w; ++col) {
          var v = from[s + col];
          for (var j = 0; j < e; ++j) to[d++] = v;
        }
        for (var i = 1; i < e; ++i) to.copyWithin(first + i * line, first, first + w * e);
      }
      Page.bigContext.putImageData(Page.bigImage, 0, 0, x * e, y * e, w * e, h * e);
    },

    toggleFill: function() {
      Page.fill = !Page.fill;
      try {
        localStorage.setItem('bludiste-obraz', Page.fill ? 'vyplnit' : 'nasobky');
      } catch (e) {}
      Page.layout();
    },

    // The whole page goes full screen, its lines with it. The browser leaves full screen
    // on Esc, which the game needs (it interrupts a game, cancels a dialog, leaves the
    // editor): where the browser can lock the keyboard, Esc goes to the game and a long
    // press of it leaves; elsewhere the key line says how to leave.
    toggleFullScreen: function() {
      var root = document.documentElement;
      if (document.fullscreenElement) document.exitFullscreen().catch(function() {});
      else if (root.requestFullscreen) root.requestFullscreen().catch(function() {});
    },

    onFullScreen: function() {
      var leave = document.getElementById('opustit');
      var full = !!document.fullscreenElement;
      var said = function(locked) {
        Page.keyboardLocked = locked;
        leave.textContent = !full ? '' : locked ? 'celou obrazovku opustíte dlouhým stiskem Esc nebo Alt+Enter' :
            'Esc zde opustí celou obrazovku (hra ho nedostane), Alt+Enter také';
        Page.layout();
      };
      if (full && navigator.keyboard && navigator.keyboard.lock) {
        navigator.keyboard.lock(['Escape']).then(function() { said(true); }, function() { said(false); });
      } else {
        if (!full && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
        said(false);
      }
    },

    // A picture changed is drawn as the program yields, once the interval since the last
    // one has passed.
    drawDue: function() {
      if (Page.framePending && performance.now() - Page.lastDrawMs >= Page.drawIntervalMs) Page.draw();
    },

    draw: function() {
      Page.framePending = false;
      clearTimeout(Page.drawTimer);
      if (Page.ended) return;
      Page.lastDrawMs = performance.now();
      var at = Module['_bludiste_web_compose']() >> 2;
      var count = HEAP32[at + 1], rects = HEAP32[at + 2] >> 2;
      if (!count) return;
      // The canvas takes the program's bytes where they are, and copies only the
      // rectangles that changed; so does the enlarged one while it is shown instead.
      if (Page.imageAt !== HEAPU32[at]) {
        Page.imageAt = HEAPU32[at];
        Page.image = null;
      }
      var image = Page.source();
      for (var i = 0; i < count; ++i) {
        var r = rects + 4 * i;
        var x = HEAP32[r], y = HEAP32[r + 1], w = HEAP32[r + 2], h = HEAP32[r + 3];
        if (Page.enlarged) Page.enlarge(x, y, w, h);
        else Page.context.putImageData(image, 0, 0, x, y, w, h);
      }
      Page.counts.frames++;
      // The text printed so far was on the text screen, which graphics mode cleared.
      Page.terminal = '';
      // The first title begins to fade in: the first picture not wholly black.
      if (Page.firstPictureMs < 0 && new Uint32Array(HEAPU8.buffer, Page.imageAt, Page.width * Page.height)
                                         .some(function(p) { return p !== 0xFF000000; })) {
        Page.firstPictureMs = performance.now();
        document.getElementById('plocha').classList.add('hraje');
      }
    },

    // ---- the end ----

    // The final text screen: ANSI colours of the PC's text mode into coloured spans.
    screenHtml: function(text) {
      var colours = ['#000000', '#aa0000', '#00aa00', '#aa5500', '#0000aa', '#aa00aa', '#00aaaa', '#aaaaaa',
                     '#555555', '#ff5555', '#55ff55', '#ffff55', '#5555ff', '#ff55ff', '#55ffff', '#ffffff'];
      var escape = function(s) {
        return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
      };
      var html = '', open = false;
      var parts = text.split(/\x1b\[([0-9;]*)m/);
      for (var i = 0; i < parts.length; ++i) {
        if (i % 2 === 0) {
          html += escape(parts[i]);
          continue;
        }
        if (open) html += '</span>';
        open = false;
        var fg = -1, bg = -1;
        parts[i].split(';').forEach(function(c) {
          var n = +c;
          if (n >= 30 && n <= 37) fg = n - 30;
          else if (n >= 90 && n <= 97) fg = n - 90 + 8;
          else if (n >= 40 && n <= 47) bg = n - 40;
        });
        if (fg >= 0 || bg >= 0) {
          html += '<span style="' + (fg >= 0 ? 'color:' + colours[fg] + ';' : '') +
                  (bg >= 0 ? 'background:' + colours[bg] : '') + '">';
          open = true;
        }
      }
      if (open) html += '</span>';
      return html;
    },

    finish: function() {
      Page.ended = true;
      window.removeEventListener('keydown', Page.keyDown);
      window.removeEventListener('keyup', Page.keyUp);
      if (Page.audio) Page.audio.close();
      Page.audio = null;
      Page.flushFiles();
      Page.haltWaiters.splice(0).forEach(function(w) { w[1](-1); });
    },

    // ---- the virtual clock, for tests ----

    testInterface: function() {
      return {
        // Lets the program run to ms of virtual time; resolves with the time it stopped at
        // (-1: the program has ended). advance(now) waits for the events sent meanwhile.
        advance: function(ms) {
          var us = ms * 1000;
          if (us > Page.limitUs) Page.limitUs = us;
          return new Promise(function(resolve) {
            if (Page.ended) return resolve(-1);
            Page.haltWaiters.push([Page.limitUs, resolve]);
            if (Page.waker) Page.waker();
          });
        },
        // The picture as the canvas shown holds it (the enlarged one's every e-th pixel):
        // RGBA, base64.
        pixels: function() {
          var data = Page.context.getImageData(0, 0, Page.width, Page.height).data;
          if (Page.enlarged) {
            var big = new Uint32Array(Page.bigContext.getImageData(0, 0, Page.big.width, Page.big.height).data.buffer);
            var e = Page.big.width / Page.width, out = new Uint32Array(data.buffer);
            for (var y = 0; y < Page.height; ++y)
              for (var x = 0; x < Page.width; ++x) out[y * Page.width + x] = big[y * e * Page.big.width + x * e];
          }
          var s = '';
          for (var i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
          return btoa(s);
        },
        // Resolves once every file the program has settled is in the store.
        stored: function() {
          return new Promise(function(resolve) { Page.whenStored(resolve); });
        },
        // Whether leaving the page now would be asked first.
        leaving: function() {
          var e = new Event('beforeunload', {cancelable: true});
          Page.onLeaving(e);
          return e.defaultPrevented;
        },
        state: function() {
          return {ended: Page.ended, halted: Page.haltedUs, firstPictureMs: Page.firstPictureMs,
                  store: !!Page.db && Page.ownsStore, storeState: Page.storeState,
                  elsewhere: document.getElementById('jinde').hidden ? '' :
                             document.getElementById('jinde-text').textContent,
                  text: document.getElementById('text').textContent,
                  note: document.getElementById('zprava').textContent,
                  sound: Page.audio ? (Page.audioResting ? 'resting' : Page.audio.state) : 'none',
                  soundQueued: Page.soundQueued, placement: Page.placement,
                  fullScreen: !!document.fullscreenElement, keyboardLocked: Page.keyboardLocked,
                  counts: Object.assign({retraces: Page.ask('_bludiste_web_retraces')}, Page.counts),
                  paused: Page.paused, touch: Touch.active, editing: Typing.editing,
                  gamepadPolls: Gamepad.polls, updateNudges: Offline.nudges};
        },
      };
    },

    // ---- the speaker ----

    // Browsers let a page sound only after a key or a click: the first one starts it.
    startAudio: function() {
      if (Page.audio || Page.virtual || Page.ended) return;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        Page.audio = new Context({sampleRate: Page.sampleRate, latencyHint: 'interactive'});
      } catch (e) {
        try { Page.audio = new Context(); } catch (e2) { return; }
      }
      // A new context's clock starts at 0: nothing is queued on it yet.
      Page.audioEnd = 0;
      Page.soundEnd = 0;
      Page.audio.resume();
    },

    // ---- the files ----

    // One tab at a time plays and writes the store: each has its own copy of every file,
    // so two would overwrite each other's scores. The tab that plays holds a Web Lock while
    // it lives. A tab opened beside it says so on the picture's place, does not start the
    // game, and waits for the lock: it gets it when the other tab closes (a reload as soon
    // as the old page goes), or when the player takes the game over here, which makes the
    // other tab store all it has, stop and say so.
    claimStore: function(then) {
      if (!navigator.locks) return then();
      var hold = function() {
        Page.storeState = 'own';
        document.getElementById('plocha').classList.remove('jinde');
        document.getElementById('jinde').hidden = true;
        then();
        return new Promise(function(release) { Page.releaseStore = release; });
      };
      var shown = null;
      navigator.locks.request('bludiste-soubory', {ifAvailable: true}, function(lock) {
        if (lock) return hold();
        Page.storeState = 'waiting';
        // A reload waits for the page it replaces a moment: no message for that.
        shown = setTimeout(function() {
          Page.elsewhere('Hra už běží v jiné záložce nebo okně tohoto prohlížeče. Hrát lze jen v jednom ' +
                         '(jinak by si přepisovaly rekordy a uložené hry). Až tu záložku zavřete, hra ' +
                         'začne tady.', 'Hrát v této záložce');
        }, Page.wantsStore() ? 0 : 300);
        if (Page.wantsStore()) Page.takeOver();
        navigator.locks.request('bludiste-soubory', function() {
          clearTimeout(shown);
          return hold();
        }).catch(function() {});
      }).catch(function() { then(); });
      Page.tabs = window.BroadcastChannel ? new BroadcastChannel('bludiste') : null;
      if (Page.tabs) Page.tabs.onmessage = function(m) {
        if (m.data === 'prevzit' && Page.storeState === 'own') Page.handOver();
      };
    },

    // The player chose this tab (here, or before the reload that brought it).
    wantsStore: function() {
      try {
        return sessionStorage.getItem('bludiste-prevzit') === '1';
      } catch (e) {
        return false;
      }
    },

    takeOver: function() {
      try {
        sessionStorage.removeItem('bludiste-prevzit');
      } catch (e) {}
      if (Page.tabs) Page.tabs.postMessage('prevzit');
    },

    // The text (and a button) on the picture's place, instead of the picture.
    elsewhere: function(text, button) {
      document.getElementById('jinde-text').textContent = text;
      document.getElementById('prevzit').textContent = button;
      document.getElementById('jinde').hidden = false;
      document.getElementById('plocha').classList.add('jinde');
    },

    // Another tab takes the game over: everything settled is stored, the program stops
    // where it waits, and the lock goes to the other tab once the store has it all.
    handOver: function() {
      Page.storeState = 'stopped';
      Page.stopped = true;
      Page.waker = null;
      Page.finish();
      Page.whenStored(function(ok) {
        if (Page.db) Page.db.close();
        Page.db = null;
        Page.elsewhere(ok ? 'Hra se přesunula do jiné záložky a tady se zastavila; vše, co jste tu uložili, ' +
                            'je uloženo.' :
                            'Hra se přesunula do jiné záložky a tady se zastavila; poslední změny prohlížeč ' +
                            'neuložil.', 'Hrát zase tady');
        if (Page.releaseStore) Page.releaseStore();
      });
    },

    whenStored: function(then) {
      Page.flushFiles();
      if (!Page.flushing) return then(true);
      Page.storeWaiters.push(then);
    },

    openStore: function() {
      var broken = function() {
        Page.db = null;
        Page.note('Prohlížeč nedovoluje ukládat: nastavení a rekordy vydrží jen do zavření stránky.');
      };
      document.getElementById('prevzit').addEventListener('click', function() {
        if (Page.storeState === 'waiting') return Page.takeOver();
        // A stopped tab starts afresh, from what the other one stored.
        try {
          sessionStorage.setItem('bludiste-prevzit', '1');
        } catch (e) {}
        location.reload();
      });
      if (!window.indexedDB) return broken();
      addRunDependency('bludiste-soubory');
      Page.claimStore(function() {
        Page.ownsStore = true;
        Page.readStore(broken);
      });
    },

    readStore: function(broken) {
      var done = function() { removeRunDependency('bludiste-soubory'); };
      var open = function(version) {
        var request;
        try {
          request = version ? indexedDB.open('bludiste', version) : indexedDB.open('bludiste');
        } catch (e) {
          broken();
          return done();
        }
        request.onupgradeneeded = function() {
          if (!request.result.objectStoreNames.contains(Page.storeName))
            request.result.createObjectStore(Page.storeName);
        };
        request.onerror = function() { broken(); done(); };
        request.onsuccess = function() {
          var db = request.result;
          // A database of that name without the store: the store is added beside.
          if (!db.objectStoreNames.contains(Page.storeName)) {
            var next = db.version + 1;
            db.close();
            return open(next);
          }
          Page.db = db;
          var tx = db.transaction(Page.storeName, 'readonly');
          var cursor = tx.objectStore(Page.storeName).openCursor();
          cursor.onsuccess = function() {
            var c = cursor.result;
            if (!c) return;
            Page.restored[c.key] = c.value;
            c.continue();
          };
          tx.oncomplete = function() {
            Page.checkFormat();
            done();
          };
          tx.onerror = tx.onabort = function() { broken(); done(); };
        };
      };
      open(0);
    },

    // The first format's store is upgraded: its file records were the game's own, marked
    // now. A store of another format (a newer page's) is left as it is and not used.
    checkFormat: function() {
      var format = Page.restored[Page.formatKey];
      delete Page.restored[Page.formatKey];
      if (format && format.format === Page.format) return;
      if (format !== undefined) {
        Page.restored = {};
        Page.db = null;
        Page.note('Data hry v tomto prohlížeči uložila jiná verze stránky; tato je nepřečte ani nepřepíše. ' +
                  'Hrajete bez nich a nic se neuloží.');
        return;
      }
      var tx = Page.db.transaction(Page.storeName, 'readwrite');
      var store = tx.objectStore(Page.storeName);
      Object.keys(Page.restored).forEach(function(name) {
        var r = Page.restored[name];
        var data = r && (r.data instanceof Uint8Array || r.data instanceof ArrayBuffer) ? r.data : null;
        if (!data) return;               // left in the store as it is, never read
        Page.restored[name] = {data: data, hra: 1};
        store.put(Page.restored[name], name);
      });
      store.put({format: Page.format}, Page.formatKey);
    },

    flushFiles: function() {
      Page.flushScheduled = false;
      if (!Page.db || !Page.ownsStore) {
        Page.pending.clear();
      } else if (Page.pending.size) {
        var entries = Array.from(Page.pending);
        Page.pending.clear();
        // One transaction: the changes between two yields of the program (a file written
        // to a new name and renamed over the old) are stored together or not at all.
        var tx;
        try {
          tx = Page.db.transaction(Page.storeName, 'readwrite');
        } catch (e) {
          Page.note('Prohlížeč změny souborů neuložil.');
          return;
        }
        var store = tx.objectStore(Page.storeName);
        // A file deleted is taken out (a packed one is then as it came with the page).
        entries.forEach(function(entry) {
          var name = entry[0], data = entry[1];
          if (data) store.put({data: data, hra: 1}, name);
          else store.delete(name);
        });
        if (tx.commit) tx.commit();      // at once: the tab may be closing
        Page.flushing++;
        var settled = function(ok) {
          Page.flushing--;
          if (!ok) Page.note('Prohlížeč změny souborů neuložil (místo pro data je nejspíš plné).');
          if (!Page.flushing) Page.storeWaiters.splice(0).forEach(function(w) { w(ok); });
        };
        tx.oncomplete = function() {
          // The browser may evict a page's data when space runs short, unless it is asked
          // to keep it: once the game has stored something of the player's.
          if (!Page.persistAsked && navigator.storage && navigator.storage.persist) {
            Page.persistAsked = true;
            navigator.storage.persist().catch(function() {});
          }
          settled(true);
        };
        tx.onabort = function() { settled(false); };
      }
      if (!Page.flushing) Page.storeWaiters.splice(0).forEach(function(w) { w(true); });
    },
  },
  $Page__deps: ['$HeldKeys', '$Touch', '$Typing', '$Gamepad', '$Offline'],
  $Page__postset: 'Page.setUp();',

  bludiste_page_wait__deps: ['$Page'],
  bludiste_page_wait: function(ms, wake) {
    return Asyncify.handleSleep(function(wakeUp) {
      // Run once a wait (not again as the program's stack is rewound after it); the time
      // the drawing took is part of the wait, so that the program wakes when it asked.
      var drawing = performance.now();
      Page.drawDue();
      if (ms > 0) ms = Math.max(0, ms - (performance.now() - drawing));
      var done = false, timer = null;
      var finish = function(now) {
        if (done) return;
        done = true;
        if (timer !== null) clearTimeout(timer);
        Page.waker = null;
        if (Page.stopped) return;          // another tab took the game over
        if (Page.hiddenSince >= 0) Page.held.push(wakeUp);
        // From a timer the program goes on at once; otherwise in a task of its own, so
        // that a wait started from an event handler is not run inside it.
        else if (now === true) wakeUp();
        else Page.soon(wakeUp);
      };
      if (wake) {
        if (Page.events.length) return finish();
        Page.waker = finish;
      }
      // A timer fires after its whole milliseconds at the earliest: a sleep waits them
      // rounded up, so that the program wakes at or after its time, never spinning through
      // zero-delay tasks for a last fraction of a millisecond. Browsers stretch a timer set
      // from a chain of timers to at least 4 ms: a shorter one is set from a task of its own.
      var whole = Math.max(1, Math.ceil(ms));
      var fire = function() { finish(true); };
      Page.counts.waits++;
      if (ms < 0) return;                  // input alone ends it
      if (whole >= 4) timer = setTimeout(fire, whole);
      else Page.soon(function() { if (!done) timer = setTimeout(fire, whole); });
    });
  },

  bludiste_page_clock_ms__deps: ['$Page'],
  bludiste_page_clock_ms: function() {
    return (Page.hiddenSince >= 0 ? Page.hiddenSince : performance.now()) - Page.hiddenMs;
  },

  bludiste_page_next_event__deps: ['$Page'],
  bludiste_page_next_event: function(fields, text, size) {
    var e = Page.events.shift();
    if (!e) return 0;
    for (var i = 0; i < 4; ++i) HEAP32[(fields >> 2) + i] = e[i] | 0;
    stringToUTF8(e[4] || '', text, size);
    return 1;
  },

  bludiste_page_picture_changed__deps: ['$Page'],
  bludiste_page_picture_changed: function() {
    if (Page.framePending || Page.ended) return;
    Page.framePending = true;
    // Every frame the browser makes costs it far more than the program's picture does
    // (a software compositor most of all): a picture that changes all the time is drawn
    // at every second browser frame. It is drawn as the program yields (Page.drawDue), in
    // the task that wakes it anyway, with no browser frame asked for: the canvas goes to
    // the compositor by itself. A program that waits longer is drawn by a timer.
    var wait = Page.lastDrawMs + Page.drawIntervalMs - performance.now();
    Page.drawTimer = setTimeout(Page.draw, Math.ceil(Math.max(0, wait) + Page.drawLateMs));
  },

  bludiste_page_draw_now__deps: ['$Page'],
  bludiste_page_draw_now: function() { Page.draw(); },

  bludiste_page_virtual_clock__deps: ['$Page'],
  bludiste_page_virtual_clock: function() { return Page.virtual ? 1 : 0; },

  bludiste_page_clock_limit_us__deps: ['$Page'],
  bludiste_page_clock_limit_us: function() { return Page.limitUs; },

  bludiste_page_halted__deps: ['$Page'],
  bludiste_page_halted: function(us) {
    Page.haltedUs = us;
    var waiting = Page.haltWaiters;
    Page.haltWaiters = [];
    waiting.forEach(function(w) {
      if (w[0] <= us) w[1](us / 1000);
      else Page.haltWaiters.push(w);
    });
  },

  bludiste_page_wall_clock__deps: ['$Page'],
  bludiste_page_wall_clock: function(fields, virtualUs) {
    var d, f;
    if (Page.virtual) {
      d = new Date(Page.wallStartMs + Math.floor(virtualUs / 1000));
      f = [d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate(), d.getUTCHours(),
           d.getUTCMinutes(), d.getUTCSeconds(), d.getUTCMilliseconds()];
    } else {
      d = new Date();
      f = [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes(),
           d.getSeconds(), d.getMilliseconds()];
    }
    f[6] = Math.floor(f[6] / 10);
    for (var i = 0; i < 7; ++i) HEAP32[(fields >> 2) + i] = f[i];
  },

  bludiste_page_print__deps: ['$Page'],
  bludiste_page_print: function(text) { Page.terminal += UTF8ToString(text); },

  bludiste_page_end__deps: ['$Page'],
  bludiste_page_end: function(screen) {
    var pre = document.getElementById('text');
    pre.innerHTML = Page.screenHtml(Page.terminal + UTF8ToString(screen));
    document.getElementById('plocha').classList.add('konec');
    document.body.classList.add('konec');
    Page.finish();
  },

  bludiste_page_restore_files__deps: ['$Page', '$FS'],
  bludiste_page_restore_files: function(dir) {
    Page.dir = UTF8ToString(dir);
    try {
      FS.readdir(Page.dir).forEach(function(n) { if (n !== '.' && n !== '..') Page.packed[n] = true; });
    } catch (e) {}
    // Only plain names and the game's own records of files: anything else in the store is
    // left there, never read, and a packed file stays as it came (a record of the first
    // format's deletion of one, which stopped the game from starting, among them).
    Object.keys(Page.restored).forEach(function(name) {
      if (!name || name === '.' || name === '..' || name.indexOf('/') >= 0) return;
      var r = Page.restored[name];
      var data = r && r.hra === 1 && (r.data instanceof Uint8Array || r.data instanceof ArrayBuffer) ? r.data : null;
      try {
        if (data) FS.writeFile(Page.dir + name, new Uint8Array(data));
      } catch (e) {}
    });
    Page.restored = {};
  },

  bludiste_page_file_settled__deps: ['$Page', '$FS'],
  bludiste_page_file_settled: function(path) {
    var p = UTF8ToString(path);
    if (p.indexOf(Page.dir) !== 0) return;
    var name = p.slice(Page.dir.length);
    if (!name || name.indexOf('/') >= 0) return;
    var data = null;
    try {
      data = FS.readFile(p);
    } catch (e) {
      data = null;
    }
    // The file as it is now, whole; stored when the program next lets the page run.
    Page.pending.set(name, data);
    if (!Page.flushScheduled) {
      Page.flushScheduled = true;
      Page.soon(Page.flushFiles);
    }
  },

  bludiste_page_audio_ahead__deps: ['$Page'],
  bludiste_page_audio_ahead: function() {
    var a = Page.audio;
    if (!a || a.state === 'closed' || (a.state !== 'running' && !Page.audioResting)) return -1;
    // At rest the audio clock stands still and nothing is queued.
    if (Page.audioResting) return 0;
    return Math.max(0, Page.audioEnd - a.currentTime) * Page.sampleRate;
  },

  bludiste_page_audio_queue__deps: ['$Page'],
  bludiste_page_audio_queue: function(samples, count, at) {
    var a = Page.audio;
    if (!a) return;
    var now = a.currentTime;
    if (samples && Page.audioResting) {
      // The first sound after a rest: the audio clock runs again a moment later.
      Page.audioResting = false;
      a.resume();
    }
    var start = at < 0 ? Math.max(Page.audioEnd, now) : now + at;
    if (samples) {
      var buffer = a.createBuffer(1, count, Page.sampleRate);
      var channel = buffer.getChannelData(0);
      var from = samples >> 1;
      for (var i = 0; i < count; ++i) channel[i] = HEAP16[from + i] / 32768;
      var source = a.createBufferSource();
      source.buffer = buffer;
      source.connect(a.destination);
      source.start(start);
      Page.soundQueued += count;
      Page.soundEnd = start + count / Page.sampleRate;
      Page.lastSoundMs = performance.now();
    } else if (!Page.audioResting && a.state === 'running' && Page.soundEnd < now &&
               performance.now() - Page.lastSoundMs > Page.restAfterMs) {
      // A while of silence with nothing left to play: the audio clock rests, so that an
      // idle page costs the processor nothing for its sound.
      Page.audioResting = true;
      a.suspend();
    }
    Page.audioEnd = start + count / Page.sampleRate;
  },
});
