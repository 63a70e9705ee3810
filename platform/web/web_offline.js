// The page without its server: the service worker (service-worker.js) keeps the page's
// files from the first visit on. A new version it finds is installed beside the running
// one and taken only at a start: a page that starts while a new version waits lets it in
// and loads again before the program runs, so no game ever changes version midway. The
// player's files in IndexedDB are not the worker's business.
mergeInto(LibraryManager.library, {
  $Offline: {
    checkMs: 3000,        // how long a start waits for the browser's answer at most

    setUp: function() {
      var sw = navigator.serviceWorker;
      if (!sw || !window.isSecureContext) return;
      addRunDependency('bludiste-verze');
      var waited = false, loading = false;
      var go = function() {
        if (waited || loading) return;
        waited = true;
        removeRunDependency('bludiste-verze');
      };
      setTimeout(go, Offline.checkMs);
      // The registration as it stands: register() would first ask the server.
      sw.getRegistration().then(function(reg) {
        var waiting = reg && reg.waiting;
        if (waited || !waiting || !sw.controller) return go();
        // The program has not started: the new version comes in now, and the page with it.
        sw.addEventListener('controllerchange', function() {
          if (waited) return;
          loading = true;
          location.reload();
        });
        waiting.postMessage('prevzit');
        var nudge = function() {
          if (waited || loading) return;
          Offline.nudge();
          setTimeout(nudge, 400);
        };
        setTimeout(nudge, 100);
      }).catch(go);
      sw.register('service-worker.js').catch(function() {});
    },

    // Chromium lets a version that skips waiting in only when it next looks at the
    // registration, which after a page has run a game may not happen until another page of
    // the game loads: a hidden frame with the manifest is one.
    nudges: 0,
    nudge: function() {
      ++Offline.nudges;
      var frame = document.createElement('iframe');
      frame.hidden = true;
      frame.src = 'manifest.json';
      frame.onload = function() { frame.remove(); };
      document.body.appendChild(frame);
    },
  },
});
