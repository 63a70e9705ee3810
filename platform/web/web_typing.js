// Typing without keys of the page's own: while the program edits a line, a hidden text
// input over the field takes the system keyboard's text (a phone's, an input method's) and
// hands it to the program as typed text, the same way as the window's text; what the
// keyboard deletes arrives as Backspace.
mergeInto(LibraryManager.library, {
  $Typing: {
    input: null,
    editing: false,
    field: null,          // [x, y, width] in picture pixels
    // The input always starts with this, so that a deletion at the line's start still
    // reaches the input; what follows it is what the keyboard typed since.
    lead: '\u00a0\u00a0',
    last: '',
    longest: 40,

    setUp: function() {
      var input = document.createElement('input');
      input.id = 'psani';
      input.type = 'text';
      input.tabIndex = -1;
      input.setAttribute('autocomplete', 'off');
      input.setAttribute('autocorrect', 'off');
      input.setAttribute('autocapitalize', 'off');
      input.setAttribute('spellcheck', 'false');
      input.setAttribute('enterkeyhint', 'done');
      input.setAttribute('aria-label', 'Psaní do hry');
      document.getElementById('plocha').appendChild(input);
      Typing.input = input;
      Typing.reset();
      input.addEventListener('input', Typing.onInput);
      input.addEventListener('compositionend', Typing.onInput);
      window.addEventListener('bludiste-layout', Typing.place);
    },

    reset: function() {
      Typing.input.value = Typing.last = Typing.lead;
    },

    // What changed against the last state: the characters deleted from its end as
    // Backspace, then the new ones as text.
    onInput: function(e) {
      if (Page.ended) return;
      var now = Typing.input.value, was = Typing.last;
      var same = 0;
      while (same < now.length && same < was.length && now[same] === was[same]) ++same;
      var removed = Array.from(was.slice(same)).length;
      for (var i = 0; i < removed; ++i) Page.push([1, HeldKeys.usage.backspace, 0, 0, '']);
      Array.from(now.slice(same)).forEach(function(c) { Page.push([4, 0, 0, 0, c]); });
      Typing.last = now;
      var composing = e && e.isComposing;
      if (!composing && (now.indexOf(Typing.lead) !== 0 || now.length > Typing.longest)) Typing.reset();
      if (Typing.editing) Page.startAudio();
    },

    // Over the field, so that the browser scrolls nothing and a phone keeps the field in
    // sight above its keyboard.
    place: function() {
      var p = Page.placement;
      if (!Typing.editing || !Typing.field || !p) return;
      var f = Typing.field, s = Typing.input.style;
      s.left = p.x + f[0] * p.width / Page.width + 'px';
      s.top = p.y + f[1] * p.height / Page.height + 'px';
      s.width = Math.max(1, f[2] * p.width / Page.width) + 'px';
    },

    // A phone shows its keyboard for a focus that a touch of the player's made; one made
    // without (at the start of a line) may leave the input focused and the keyboard down,
    // so a touch focuses it anew.
    focus: function() {
      if (!Typing.editing) return;
      if (document.activeElement === Typing.input) Typing.input.blur();
      Typing.reset();
      Typing.place();
      Typing.input.focus({preventScroll: true});
    },

    // A tap at (x, y) of the picture: in the field it brings the keyboard up.
    tapped: function(x, y) {
      var f = Typing.field;
      if (Typing.editing && x >= f[0] - 4 && x < f[0] + f[2] + 4 && y >= f[1] - 2 && y < f[1] + 17) Typing.focus();
    },

    // The keyboard's button is there while a line is edited: whether the keyboard is up
    // is the browser's secret.
    showButton: function() {
      var b = Touch.keyboardButton;
      if (b) b.classList.toggle('ukazat', Typing.editing);
    },

    begin: function(x, y, width, digits) {
      Typing.editing = true;
      Typing.field = [x, y, width];
      // A number gets a phone's keyboard of digits.
      Typing.input.inputMode = digits ? 'numeric' : 'text';
      // A keyboard of the page's own types into the picture already.
      if (Touch.active) Typing.focus();
      Typing.showButton();
    },

    end: function() {
      Typing.editing = false;
      if (document.activeElement === Typing.input) Typing.input.blur();
      Typing.showButton();
    },
  },

  bludiste_page_line_editing__deps: ['$Typing'],
  bludiste_page_line_editing: function(editing, x, y, width, digits) {
    if (editing) Typing.begin(x, y, width, digits);
    else Typing.end();
  },
});
