// A game controller through the browser's Gamepad API, as the native game maps one: the
// d-pad and the left stick are the arrow keys, A is Enter, B Escape, Start pauses (the
// page holds the program as it does while hidden). Controllers are read every 16 ms while
// one is connected (by a timer: a browser frame asked for each time would cost far more).
// While none is, the page listens for one a second in every eight: as long as a page
// listens, the browser polls the devices in a thread of its own (about a hundredth of a
// core), and it sees a controller only once a button of it is pressed while it polls.
mergeInto(LibraryManager.library, {
  $Gamepad: {
    reading: false,
    polls: 0,             // for the tests: how many times the controllers were read
    was: {},              // what was held at the last read: a, b, start
    stickDead: 0.5,
    readMs: 16,
    listenMs: 1000,
    listenEveryMs: 8000,
    listening: false,
    scanTimer: null,
    // Buttons of the standard mapping.
    buttonA: 0, buttonB: 1, buttonStart: 9, padUp: 12, padDown: 13, padLeft: 14, padRight: 15,

    setUp: function() {
      if (!navigator.getGamepads) return;
      document.addEventListener('visibilitychange', Gamepad.scan);
      // One connected before the page was (a reload): the browser shows it at once.
      if (Gamepad.pads().length) Gamepad.start();
      Gamepad.scan();
    },

    listen: function(on) {
      if (on === Gamepad.listening) return;
      Gamepad.listening = on;
      if (on) window.addEventListener('gamepadconnected', Gamepad.start);
      else window.removeEventListener('gamepadconnected', Gamepad.start);
    },

    // Listens a while, then not until the next time; nothing while the page is hidden (the
    // browser polls nothing for it then) or while a controller is read anyway.
    scan: function() {
      clearTimeout(Gamepad.scanTimer);
      Gamepad.scanTimer = null;
      var on = !document.hidden && !Gamepad.reading && !Page.ended;
      Gamepad.listen(on);
      if (!on) return;
      Gamepad.scanTimer = setTimeout(function() {
        Gamepad.listen(false);
        Gamepad.scanTimer = setTimeout(Gamepad.scan, Gamepad.listenEveryMs - Gamepad.listenMs);
      }, Gamepad.listenMs);
    },

    pads: function() {
      var list = [];
      try {
        Array.prototype.forEach.call(navigator.getGamepads() || [], function(p) {
          if (p && p.connected !== false) list.push(p);
        });
      } catch (e) {}
      return list;
    },

    start: function() {
      if (Gamepad.reading || Page.ended) return;
      Gamepad.reading = true;
      // The listener stays while controllers are read: they keep the browser polling.
      clearTimeout(Gamepad.scanTimer);
      Gamepad.scanTimer = null;
      Gamepad.listen(true);
      setTimeout(Gamepad.read, 0);
    },

    pressed: function(pad, i) {
      var b = pad.buttons && pad.buttons[i];
      return !!b && (typeof b === 'object' ? b.pressed || b.value > 0.5 : b > 0.5);
    },

    // The way the controllers point: the d-pad first, else the stick's larger axis.
    way: function(pads) {
      var way = null;
      pads.forEach(function(p) {
        if (way) return;
        if (Gamepad.pressed(p, Gamepad.padUp)) way = 'up';
        else if (Gamepad.pressed(p, Gamepad.padDown)) way = 'down';
        else if (Gamepad.pressed(p, Gamepad.padLeft)) way = 'left';
        else if (Gamepad.pressed(p, Gamepad.padRight)) way = 'right';
        else if (p.axes && p.axes.length >= 2) {
          var x = p.axes[0] || 0, y = p.axes[1] || 0;
          if (Math.max(Math.abs(x), Math.abs(y)) < Gamepad.stickDead) return;
          way = Math.abs(x) > Math.abs(y) ? (x > 0 ? 'right' : 'left') : (y > 0 ? 'down' : 'up');
        }
      });
      return way;
    },

    read: function() {
      if (Page.ended) {
        Gamepad.reading = false;
        Gamepad.listen(false);
        HeldKeys.releaseAll();
        return;
      }
      var pads = Gamepad.pads();
      ++Gamepad.polls;
      var any = function(i) { return pads.some(function(p) { return Gamepad.pressed(p, i); }); };
      var now = {a: any(Gamepad.buttonA), b: any(Gamepad.buttonB), start: any(Gamepad.buttonStart)};
      if (now.start && !Gamepad.was.start) Page.setPaused(!Page.paused);
      // While paused only Start counts; a button still held after the pause presses anew.
      if (Page.paused) {
        HeldKeys.release('pad-way');
        HeldKeys.release('pad-a');
        HeldKeys.release('pad-b');
        now.a = now.b = false;
      } else {
        var way = Gamepad.way(pads);
        if (way) HeldKeys.hold('pad-way', HeldKeys.usage[way]);
        else HeldKeys.release('pad-way');
        if (now.a) HeldKeys.hold('pad-a', HeldKeys.usage.enter);
        else HeldKeys.release('pad-a');
        if (now.b) HeldKeys.hold('pad-b', HeldKeys.usage.escape);
        else HeldKeys.release('pad-b');
      }
      Gamepad.was = now;
      if (!pads.length) {
        // Every controller gone: read again when one comes.
        Gamepad.reading = false;
        Gamepad.scan();
        return;
      }
      setTimeout(Gamepad.read, Gamepad.readMs);
    },
  },
});
