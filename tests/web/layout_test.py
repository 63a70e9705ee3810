# The page's layout and full screen in the browser: the picture as large as the window
# allows (the largest whole factor, the sharp fill, a smooth reduction in a small window),
# the page's lines never over it, every pixel of the enlarged menu the runner's; in full
# screen Esc reaches the game and full screen stays.
import os

import pictures

# (what, viewport width, height, device pixel ratio, Alt+F pressed, the mode expected)
VIEWPORTS = (
    ("a maximised window on 1920 x 1080", 1920, 993, 1, False, "whole"),
    ("the same, filled with Alt+F", 1920, 993, 1, True, "fill"),
    ("an 800 x 600 window", 800, 600, 1, False, "whole"),
    ("a window under 640 x 480", 500, 420, 1, False, "reduced"),
    ("a phone held upright", 412, 915, 2.625, False, "fill"),
    ("a phone on its side", 915, 412, 2.625, False, "whole"),
)

ESC_IN_FULL_SCREEN = """key s
wait 6500
key Escape
wait 2500
shot interrupted
key e
wait 3000
shot editor
key Escape
wait 3000
shot left
"""


def overlaps(a, b):
    return (a["x"] < b["x"] + b["width"] and b["x"] < a["x"] + a["width"] and
            a["y"] < b["y"] + b["height"] and b["y"] < a["y"] + a["height"])


def placement(page):
    # The layout follows the resize at the browser's next frames.
    page.evaluate("new Promise(function(r) { requestAnimationFrame(function() { requestAnimationFrame(r); }); })")
    return page.evaluate("bludiste.state().placement")


def enlarged_differences(shot, place, expected):
    """Pixels of the screenshot (width, height, RGB) under the picture that are not the
    runner's pixel they enlarge, with a whole factor."""
    width, _, rgb = shot
    k = int(place["factor"])
    x0, y0 = int(place["x"]), int(place["y"])
    count = 0
    for y in range(480 * k):
        row = (y0 + y) * width
        for x in range(0, 640 * k):
            s = ((row + x0 + x) * 3)
            e = ((y // k) * 640 + x // k) * 3
            if rgb[s:s + 3] != expected[e:e + 3]:
                count += 1
    return count


def check_sizes(page, player, results, to_menu, menu_png):
    page.viewport(1920, 993)
    player.play(to_menu)
    for what, w, h, dpr, fill, mode in VIEWPORTS:
        page.viewport(w, h, dpr)
        if fill:
            page.key("KeyF", "f", modifiers=1)
        place = placement(page)
        if fill:
            page.key("KeyF", "f", modifiers=1)
        inside = (place["x"] >= 0 and place["y"] >= 0 and place["x"] + place["width"] <= w + 1e-6 and
                  place["y"] + place["height"] <= h + 1e-6)
        results.check(place["mode"] == mode and inside and not overlaps(place, place["lines"]),
                      "the picture in %s: %s, all of it shown, the page's lines beside it" % (what, mode),
                      repr(place))
        if what.startswith("a maximised"):
            results.check(place["factor"] == 2, "a maximised window on 1920 x 1080 shows factor 2",
                          repr(place))
            shot = pictures.decode_png(page.screenshot(), "the screenshot")
            count = enlarged_differences(shot, place, pictures.read_png_rgb(menu_png))
            results.check(count == 0, "every pixel of the menu at factor 2 is the runner's",
                          "%d screen pixels differ" % count)
    page.viewport(1400, 1000)


def check_full_screen(page, player, results, compare, to_menu, runner_out):
    page.evaluate_as_user("document.getElementById('cela-obrazovka').click()")
    placement(page)
    before = page.evaluate("bludiste.state()")
    canvas = player.play(to_menu + ESC_IN_FULL_SCREEN)
    after = page.evaluate("bludiste.state()")
    results.check(before["fullScreen"] and after["fullScreen"] and before["keyboardLocked"],
                  "full screen with Esc locked for the game, kept after Esc", "%r, %r" % (before, after))
    for name, what in (("interrupted", "Esc in full screen interrupts the game"),
                       ("editor", "the editor in full screen"),
                       ("left", "Esc in full screen leaves the editor")):
        compare(what, canvas, name)
    results.check(not pictures.differences(pictures.read_png_rgb(os.path.join(runner_out, "editor.png")),
                                           pictures.read_png_rgb(os.path.join(runner_out, "left.png")))[0] == 0,
                  "leaving the editor changes the runner's screen")
    page.evaluate("document.exitFullscreen()")
