# The page installed and without its server: Chromium finds it installable; after a first
# visit a reload plays with the server gone; a new version that comes while a game is
# played waits, the game goes on in the old one, and the next start takes the new one,
# with the player's stored files as they were.
import os
import shutil
import time

import script

TO_MENU = "wait 1000\nkey Space\nwait 2000\nkey Space\nwait 2000\n"
PLAY = TO_MENU + "shot menu\nkey s\nwait 6500\nkey Right\nwait 1500\nshot play\n"
# The same game further on, after a new version has come.
PLAY_ON = "key Down\nwait 1500\nkey Left\nwait 700\nshot later\nkey Escape\nwait 2500\n"
MARK = "/* a new version of the page */\n"


def wait_for(page, expression, what, timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if page.evaluate(expression):
            return True
        time.sleep(0.1)
    raise script.ScriptError("%s within %d s" % (what, timeout))


def new_version(site):
    """The page's files as a new build leaves them: a changed style and a new worker version."""
    with open(os.path.join(site, "bludiste.css"), "a") as f:
        f.write(MARK)
    path = os.path.join(site, "service-worker.js")
    with open(path) as f:
        text = f.read()
    with open(path, "w") as f:
        f.write(text.replace("var VERSION = '", "var VERSION = 'new-", 1))


def running_style(page):
    """The style sheet as the page's worker serves it now."""
    return page.evaluate("fetch('bludiste.css').then(function(r) { return r.text(); })")


def stored_names(page):
    return page.evaluate("""new Promise(function(resolve, reject) {
        var open = indexedDB.open('bludiste', 1);
        open.onerror = function() { reject(open.error); };
        open.onsuccess = function() {
            var r = open.result.transaction('soubory').objectStore('soubory').getAllKeys();
            r.onsuccess = function() { open.result.close(); resolve(r.result.sort()); };
        };
    })""")


def run_all(browser, page_dir, work, serve, runner, results, out, compare, store_file, settings):
    """browser: one with an empty profile; serve(directory, port) starts a server (port 0:
    any) and returns it."""
    site = os.path.join(work, "site")
    shutil.copytree(page_dir, site)
    server = serve(site, 0)
    port = server.server_address[1]
    url = "http://127.0.0.1:%d/" % port
    page = browser.open_page(url)
    try:
        wait_for(page, "!!navigator.serviceWorker.controller", "the service worker did not take the page")
        errors = page.send("Page.getInstallabilityErrors").get("installabilityErrors", [])
        manifest = page.send("Page.getAppManifest")
        results.check(errors == [], "Chromium finds the page installable", "%r" % errors)
        results.check("Bludiště" in manifest.get("data", "") and not manifest.get("errors"),
                      "the manifest has the Czech name", "%r" % manifest.get("errors"))
        store_file(page, "NASTAV.CFG", settings)
    finally:
        server.shutdown()
        server.server_close()

    # The server gone: a reload plays the game, as the runner does.
    game_dir = runner.game_dir(settings=settings)
    ran = runner.run(game_dir, PLAY + PLAY_ON)
    player = script.PagePlayer(page)
    page.navigate(url + "?virtual-clock")
    player.wait_ready()
    canvas = player.play(PLAY + PLAY_ON)
    compare(results, out, "the game offline", canvas, ran, "later")

    # A new version on the server while a game is played: it waits; the game goes on.
    server = serve(site, port)
    try:
        page.navigate(url + "?virtual-clock")
        player.wait_ready()
        canvas = player.play(PLAY)
        new_version(site)
        page.evaluate("navigator.serviceWorker.getRegistration().then(function(r) { return r.update(); })"
                      ".then(function() { return true; })")
        wait_for(page, "navigator.serviceWorker.getRegistration().then(function(r) { return !!r.waiting; })",
                 "the new version was not installed")
        _, end = script.parse(PLAY)
        canvas.update(player.play("wait %d\n" % end + PLAY_ON))
        results.check(MARK not in running_style(page), "a new version waits while a game is played")
        compare(results, out, "the game after the new version came", canvas, ran, "later")

        # The next start takes it, and the stored files are still there.
        before = stored_names(page)
        page.reload()
        wait_for(page, "window.bludiste && bludiste.state().halted >= 0", "the page did not start again")
        style = running_style(page)
        after = stored_names(page)
        canvas = player.play(PLAY)
        # The old version's files go once the new one is in (its activation runs on).
        try:
            wait_for(page, "caches.keys().then(function(k) { return k.length === 1; })", "", 10)
        except script.ScriptError:
            pass
        kept = page.evaluate("caches.keys()")
        results.check(MARK in style and len(kept) == 1, "the next start takes the new version",
                      "caches %r" % kept)
        results.check("NASTAV.CFG" in before and after == before, "the stored files outlive the update",
                      "before %r, after %r" % (before, after))
        compare(results, out, "the game in the new version", canvas, ran, "play")
    finally:
        server.shutdown()
        server.server_close()
