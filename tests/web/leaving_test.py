# The question before the page is closed or reloaded: asked while a game could be
# continued, a name is typed or the editor holds changes, and not in the menu otherwise.
import script

# (shot, whether leaving is asked there)
STAKES = (("menu", False), ("play", True), ("dialog", True), ("table", False), ("editor", False),
          ("changed", True), ("kept", True))
# In the test level set of one level: the menu; a game played to its end with a name for
# the table being typed; the table; the editor, a tile dragged from the palette onto the
# board, the editor left with its change kept for the next visit.
SCRIPT = """shot menu
key s
wait 6500
shot play
key Right
wait 9000
type Ema
wait 400
shot dialog
key Enter
wait 2500
shot table
key Space
wait 1500
key e
wait 3000
shot editor
mouse 52 20
down left
wait 200
mouse 300 200
wait 200
mouse 302 202
wait 200
up left
wait 1000
shot changed
key Escape
wait 3000
shot kept
"""
INTERRUPTED = "key s\nwait 6500\nkey Escape\nwait 2500\nshot interrupted\n"


def check_leaving(page, results, to_menu):
    """In a page opened afresh with the test level set in its store."""
    player = script.PagePlayer(page, "bludiste.leaving()")
    player.play(to_menu + SCRIPT)
    asked = {name: player.probed.get(name) for name, _ in STAKES}
    results.check(page.reload(), "a reload with the editor's change is asked by the browser first")
    player.wait_ready()
    results.check(not page.reload(), "a reload in the menu is not asked")
    player.wait_ready()
    player.play(to_menu + INTERRUPTED)
    asked["interrupted"] = player.probed.get("interrupted")
    results.check(page.reload(), "a reload with an interrupted game is asked by the browser first")
    player.wait_ready()
    results.check(all(asked[name] == expected for name, expected in STAKES) and asked["interrupted"],
                  "leaving the page is asked while work is at stake, not otherwise",
                  "asked %r" % asked)
