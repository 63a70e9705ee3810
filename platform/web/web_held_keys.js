// Keys the page presses on the player's behalf (the touch controls, a swipe, a game
// controller): a press now, and while it is held the PC keyboard's repeat, as a key held
// down on a keyboard gives it.
mergeInto(LibraryManager.library, {
  $HeldKeys: {
    // USB usages of the keys the controls give.
    usage: {up: 82, down: 81, left: 80, right: 79, enter: 40, escape: 41, backspace: 42},
    delayMs: 500,         // the PC's typematic delay and rate (about 10.9 a second)
    repeatMs: 92,
    held: {},             // by holder: {usage, timer}

    press: function(usage) {
      if (Page.ended) return;
      Page.startAudio();
      Page.push([1, usage, 0, 0, '']);
    },

    // holder: who holds it (a control, a finger, a controller's direction); a holder holds
    // one key at a time. On the virtual clock of tests nothing repeats: the page's own
    // timers run on the browser's clock, which the program does not follow there.
    hold: function(holder, usage) {
      var h = HeldKeys.held[holder];
      if (h && h.usage === usage) return;
      HeldKeys.release(holder);
      h = HeldKeys.held[holder] = {usage: usage, timer: null};
      HeldKeys.press(usage);
      if (Page.virtual) return;
      var again = function() {
        HeldKeys.press(usage);
        h.timer = setTimeout(again, HeldKeys.repeatMs);
      };
      h.timer = setTimeout(again, HeldKeys.delayMs);
    },

    release: function(holder) {
      var h = HeldKeys.held[holder];
      if (!h) return;
      if (h.timer !== null) clearTimeout(h.timer);
      delete HeldKeys.held[holder];
    },

    releaseAll: function() {
      Object.keys(HeldKeys.held).forEach(HeldKeys.release);
    },
  },
});
