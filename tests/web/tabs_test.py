# The game in two tabs of one browser: the second says on the picture's place that the
# game runs in the first and does not start; taken over, the first stores everything,
# stops and says so; a game saved in the second is in the store after both are closed; a
# tab that closes hands the game over to one that waits.
import base64
import time

import script

SAVE = """key s
wait 6500
key Right
wait 1500
key Escape
wait 2500
key u
wait 2500
key Enter
wait 1500
type Druhá
wait 500
key Enter
wait 2500
shot saved
"""
SAVED_GAMES = "ULOZENE.HRY"


def stored_file(page, name):
    """A file's record in the page's storage: its bytes, or None."""
    data = page.evaluate("""new Promise(function(resolve, reject) {
        var open = indexedDB.open('bludiste', 1);
        open.onerror = function() { reject(open.error); };
        open.onsuccess = function() {
            var get = open.result.transaction('soubory').objectStore('soubory').get('%s');
            get.onsuccess = function() {
                var r = get.result, s = '';
                open.result.close();
                if (!r || !r.data) return resolve(null);
                new Uint8Array(r.data).forEach(function(b) { s += String.fromCharCode(b); });
                resolve(btoa(s));
            };
            get.onerror = function() { reject(get.error); };
        };
    })""" % name)
    return None if data is None else base64.b64decode(data)


def wait_for(page, condition, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        state = page.evaluate("window.bludiste ? bludiste.state() : null")
        if state and condition(state):
            return state
        time.sleep(0.05)
    return page.evaluate("bludiste.state()")


def check_tabs(browser, first, results, compare, runner_dir, url, to_menu):
    second = browser.open_page(url + "?virtual-clock")
    waiting = wait_for(second, lambda s: s["elsewhere"])
    owner = first.evaluate("bludiste.state()")
    results.check(waiting["storeState"] == "waiting" and waiting["halted"] < 0 and "jiné záložce" in waiting["elsewhere"]
                  and owner["storeState"] == "own",
                  "a second tab says on the picture's place that the game runs in another and does not start",
                  "first %r, second %r" % (owner, waiting))
    second.evaluate("document.getElementById('prevzit').click()")
    player = script.PagePlayer(second)
    player.wait_ready()
    stopped = wait_for(first, lambda s: s["storeState"] == "stopped" and s["elsewhere"])
    results.check(stopped["storeState"] == "stopped" and stopped["ended"] and "zastavila" in stopped["elsewhere"],
                  "taken over, the first tab stops and says so", repr(stopped))
    canvas = player.play(to_menu + SAVE)
    compare("a game saved in the tab that took over", canvas, "saved")
    second.evaluate("bludiste.stored()")
    first.close()
    second.close()
    third = browser.open_page(url + "?virtual-clock")
    script.PagePlayer(third).wait_ready()
    with open(runner_dir + "/" + SAVED_GAMES, "rb") as f:
        expected = f.read()
    kept = stored_file(third, SAVED_GAMES)
    results.check(kept == expected, "the game saved in the second tab is in the store after both are closed",
                  "stored %s bytes, the runner's %d" % (None if kept is None else len(kept), len(expected)))
    # A tab that waits gets the game when the one that plays closes.
    fourth = browser.open_page(url + "?virtual-clock")
    wait_for(fourth, lambda s: s["elsewhere"])
    third.close()
    started = script.PagePlayer(fourth).wait_ready()
    results.check(started["storeState"] == "own" and not started["elsewhere"],
                  "a tab that closes hands the game over to the one waiting", repr(started))
    return fourth
