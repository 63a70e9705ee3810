# The page's store as the player's browser may hold it: records for the packed data files
# that the game did not write (a deletion, a wrong shape, no mark of the game's), a store
# of the first format, a store of a newer one. The game starts with its packed files
# whatever the store holds.
import script


def put_records(page, records, clear=False):
    """Puts records (name: a script expression of the value) into the store, after
    emptying it when clear."""
    puts = "".join("store.put(%s, %r);" % (value, name) for name, value in records.items())
    page.evaluate("""new Promise(function(resolve, reject) {
        var open = indexedDB.open('bludiste');
        open.onerror = function() { reject(open.error); };
        open.onsuccess = function() {
            var tx = open.result.transaction('soubory', 'readwrite');
            var store = tx.objectStore('soubory');
            %s
            %s
            tx.oncomplete = function() { open.result.close(); resolve(true); };
            tx.onabort = function() { reject(tx.error); };
        };
    })""" % ("store.clear();" if clear else "", puts))


def level_set_bytes(data):
    return "new Uint8Array([%s])" % ",".join(str(b) for b in data)


def check_store(page, results, compare, to_menu, menu_dir, level_set, level_set_dir, table):
    """compare(what, canvas, runner directory, shot name); menu_dir: the runner's run of
    to_menu + "shot menu" with the packed files, level_set_dir its run of table with the
    level set."""
    player = script.PagePlayer(page)
    put_records(page, {"OBRAZKY.OBR": "{deleted: true, hra: 1}", "BLUDISTE.BLD": "{data: 'nic', hra: 1}",
                       "CTIMNE.TXT": "{data: new Uint8Array([1, 2, 3])}"})
    page.reload()
    player.wait_ready()
    canvas = player.play(to_menu + "shot menu\n")
    compare("the game started over records of packed files it did not write", canvas, menu_dir, "menu")

    # The first format: no format record, the game's records unmarked, a deletion of a
    # packed file, which then kept the game from starting.
    put_records(page, {"BLUDISTE.BLD": "{data: %s}" % level_set_bytes(level_set),
                       "OBRAZKY.OBR": "{deleted: true}"}, clear=True)
    page.reload()
    player.wait_ready()
    canvas = player.play(table)
    compare("a store of the first format upgraded: its level set in the table", canvas, level_set_dir, "table")

    put_records(page, {":format": "{format: 99}", "BLUDISTE.BLD": "{data: new Uint8Array([1]), hra: 1}"})
    page.reload()
    state = player.wait_ready()
    canvas = player.play(to_menu + "shot menu\n")
    results.check("jiná verze" in state["note"] and not state["store"],
                  "a store of a newer format is set aside with a note", repr(state))
    compare("the game started beside a store of a newer format", canvas, menu_dir, "menu")
