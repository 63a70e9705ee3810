// The page on a touch screen: a direction pad and Esc and Enter buttons in the picture's
// free border, never over the picture; on the picture a tap is a left click at that point,
// a swipe an arrow key held until the finger lifts, and a finger held still a while a
// held button that drags (the maze editor's drags).
mergeInto(LibraryManager.library, {
  $Touch: {
    active: false,        // the controls are shown: a touch screen, or a finger seen
    pad: null,
    keys: null,
    keyboardButton: null,
    // Sizes in CSS pixels: a pad of three by three cells, a column of buttons, margins.
    cell: 52,
    margin: 12,
    // A finger on the picture: undecided until it moves (a swipe) or stays (a drag).
    finger: null,
    swipeMin: 18,         // CSS pixels a finger moves before it is a swipe
    holdMs: 450,          // a finger still that long presses the button

    setUp: function() {
      var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
      Touch.build();
      window.addEventListener('bludiste-layout', function(e) { Touch.place(e.detail); });
      // A page left while a control is held may never hear its finger lift.
      window.addEventListener('blur', HeldKeys.releaseAll);
      if (coarse) Touch.activate();
    },

    build: function() {
      var make = function(parent, label, title, cls) {
        var b = document.createElement('button');
        b.type = 'button';
        b.tabIndex = -1;
        b.textContent = label;
        b.title = title;
        b.setAttribute('aria-label', title);
        if (cls) b.className = cls;
        parent.appendChild(b);
        return b;
      };
      var controls = document.createElement('div');
      controls.id = 'dotyk';
      var pad = document.createElement('div');
      pad.className = 'smery';
      var keys = document.createElement('div');
      keys.className = 'klavesy';
      [['up', '▲', 'Nahoru'], ['left', '◀', 'Vlevo'], ['right', '▶', 'Vpravo'], ['down', '▼', 'Dolů']]
        .forEach(function(d) { Touch.holdOn(make(pad, d[1], d[2], 'smer-' + d[0]), HeldKeys.usage[d[0]]); });
      Touch.holdOn(make(keys, 'Esc', 'Esc: přerušení, zpět'), HeldKeys.usage.escape);
      Touch.holdOn(make(keys, 'Enter', 'Enter: potvrzení'), HeldKeys.usage.enter);
      var board = make(keys, 'Klávesnice', 'Klávesnice pro psaní', 'mala klavesnice');
      // The system keyboard comes only from a touch of the player's own: this one.
      board.addEventListener('click', function() { Typing.focus(); });
      // A control takes no focus: the system keyboard's input keeps it while a line is edited.
      controls.addEventListener('mousedown', function(e) { e.preventDefault(); });
      controls.appendChild(pad);
      controls.appendChild(keys);
      // In the picture's area, so that they stay in full screen.
      document.getElementById('plocha').appendChild(controls);
      Touch.pad = pad;
      Touch.keys = keys;
      Touch.keyboardButton = board;
    },

    // A control that holds its key while the finger is on it.
    holdOn: function(button, usage) {
      var holder = 'control-' + usage;
      button.addEventListener('pointerdown', function(e) {
        e.preventDefault();
        Touch.activate();
        button.setPointerCapture(e.pointerId);
        button.classList.add('drzi');
        HeldKeys.hold(holder, usage);
      });
      var up = function() {
        button.classList.remove('drzi');
        HeldKeys.release(holder);
      };
      button.addEventListener('pointerup', up);
      button.addEventListener('pointercancel', up);
      button.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    },

    activate: function() {
      if (Touch.active) return;
      Touch.active = true;
      document.body.classList.add('dotyk');
      Page.layout();
    },

    // What the controls leave of a window of w x h CSS pixels for the page: [x, y, width,
    // height]. A column on each side where the window is wider than the picture, else a
    // band below.
    room: function(w, h) {
      if (!Touch.active) return [0, 0, w, h];
      var side = Touch.side();
      if (Touch.landscape(w, h)) return [side, 0, Math.max(0, w - 2 * side), h];
      return [0, 0, w, Math.max(0, h - side)];
    },

    side: function() { return 3 * Touch.cell + 2 * Touch.margin; },

    landscape: function(w, h) { return w * 3 > h * 4; },

    // The controls in the free border around the picture's place p on the page (the
    // page's placement, which keeps their room free).
    place: function(p) {
      if (!Touch.active || !p) return;
      var r = {left: p.x, top: p.y, right: p.x + p.width, bottom: p.y + p.height};
      var vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
      var padSide = 3 * Touch.cell, m = Touch.margin;
      var keysHeight = Touch.keys.offsetHeight, keysWidth = Touch.keys.offsetWidth;
      var put = function(el, x, y) {
        el.style.left = Math.round(x) + 'px';
        el.style.top = Math.round(y) + 'px';
      };
      if (Touch.landscape(vw, vh)) {
        // Landscape: the pad left of the picture, the buttons right of it, both low, where
        // the thumbs are.
        var low = Math.min(vh - m, r.bottom);
        put(Touch.pad, Math.max(m, (r.left - padSide) / 2), Math.max(m, low - padSide));
        put(Touch.keys, Math.min(vw - keysWidth - m, r.right + (vw - r.right - keysWidth) / 2),
            Math.max(m, low - keysHeight));
      } else {
        // Portrait: both below the picture and the page's lines, in the middle of the room
        // left there.
        var top = Math.max(r.bottom, p.lines.where === 'below' ? p.lines.y + p.lines.height : 0) + m;
        var y = Math.max(top, top + (vh - top - Math.max(padSide, keysHeight)) / 2);
        put(Touch.pad, m * 2, y);
        put(Touch.keys, vw - keysWidth - m * 2, y);
      }
    },

    // ---- a finger on the picture ----

    // True when the event was a touch and is taken here.
    onPointer: function(e) {
      if (e.pointerType !== 'touch') return false;
      e.preventDefault();
      Touch.activate();
      var f = Touch.finger;
      if (e.type === 'pointerdown') {
        if (f) return true;            // a second finger changes nothing
        Page.startAudio();
        e.target.setPointerCapture(e.pointerId);
        f = Touch.finger = {id: e.pointerId, target: e.target, x: e.clientX, y: e.clientY,
                            fromX: e.clientX, fromY: e.clientY, kind: 'tap', timer: null};
        f.timer = setTimeout(function() { Touch.startDrag(f); }, Touch.holdMs);
        return true;
      }
      if (!f || f.id !== e.pointerId) return true;
      if (e.type === 'pointermove') {
        f.x = e.clientX;
        f.y = e.clientY;
        if (f.kind === 'drag') {
          var p = Page.pointAt(e);
          Page.push([2, p[0], p[1], 0, '']);
        } else {
          Touch.swipe(f);
        }
        return true;
      }
      // pointerup, pointercancel
      clearTimeout(f.timer);
      Touch.finger = null;
      if (f.kind === 'tap' && e.type === 'pointerup') {
        // A click there: the mouse driver shows the press a moment, as a hand's.
        var at = Page.pointAt({target: f.target, clientX: f.fromX, clientY: f.fromY});
        Page.push([2, at[0], at[1], 0, '']);
        Page.push([3, 1, 0, 0, '']);
        Page.push([3, 0, 0, 0, '']);
        Typing.tapped(at[0], at[1]);
      } else if (f.kind === 'drag') {
        Page.push([3, 0, 0, 0, '']);
      } else {
        HeldKeys.release('finger');
      }
      return true;
    },

    // Past the threshold a finger holds the arrow of its way since the last turn; a turn
    // is a new way from where the finger turned.
    swipe: function(f) {
      var dx = f.x - f.fromX, dy = f.y - f.fromY;
      if (Math.max(Math.abs(dx), Math.abs(dy)) < Touch.swipeMin) return;
      var way = Math.abs(dx) > Math.abs(dy) ? (dx > 0 ? 'right' : 'left') : (dy > 0 ? 'down' : 'up');
      if (f.kind === 'tap') {
        clearTimeout(f.timer);
        f.kind = 'swipe';
      }
      HeldKeys.hold('finger', HeldKeys.usage[way]);
      f.fromX = f.x;
      f.fromY = f.y;
    },

    startDrag: function(f) {
      if (Touch.finger !== f || f.kind !== 'tap') return;
      f.kind = 'drag';
      var p = Page.pointAt({target: f.target, clientX: f.x, clientY: f.y});
      Page.push([2, p[0], p[1], 0, '']);
      Page.push([3, 1, 0, 0, '']);
    },
  },
});
