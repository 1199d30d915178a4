"""A key released over the canvas, traced by the page as the viewer traces it, checked key by key
against the real viewer under Xvfb.

The viewer prints "keyboard event: key pressed: %c" with its toolkit's code for the key (the X
keysym: FL_Enter is 0xff0d, FL_F + 1 is 0xffbe, FL_Left 0xff51, a character key its unshifted
character), so the line ends in that code's low byte, raw. The page prints the same byte, as
itself where it is printable ASCII and as \\xNN elsewhere. Each row strikes its keys in order on
both, a chord ("Shift_L+a") pressed in its order and released the other way round: in the viewer
with xdotool, the pointer on the canvas; in the page as Chromium's own key events (the DevTools
protocol's), the canvas focused and the pointer on it."""

import time

from selenium.webdriver.common.by import By

PREFIX = "keyboard event: key pressed: "
QUIET = 0.4

# CDP's modifier bits, and where a key is on the keyboard (its location)
SHIFT = 8
NUMPAD = 3


def _key(key, code, virtual, text=None, location=0):
    return dict(key=key, code=code, windowsVirtualKeyCode=virtual, text=text, location=location)


# (what, the viewer's strokes (xdotool's keysyms, + between a chord's keys), the page's strokes (a
# key, or a list for a chord) as Chromium sends them, the bytes the viewer's lines end in: the low
# byte of the toolkit's code for each key, in the order released)
ROWS = [
    ("a letter", ["a"], [_key("a", "KeyA", 65, "a")], [b"a"]),
    ("a digit", ["7"], [_key("7", "Digit7", 55, "7")], [b"7"]),
    ("the space bar", ["space"], [_key(" ", "Space", 32, " ")], [b" "]),
    ("a backslash, printable and shown as itself", ["backslash"], [_key("\\", "Backslash", 220, "\\")], [b"\\"]),
    ("Enter, FL_Enter 0xff0d", ["Return"], [_key("Enter", "Enter", 13, "\r")], [b"\x0d"]),
    ("the keypad's Enter, FL_KP_Enter 0xff8d", ["KP_Enter"], [_key("Enter", "NumpadEnter", 13, "\r", NUMPAD)],
     [b"\x8d"]),
    ("the keypad's +, FL_KP + '+'", ["KP_Add"], [_key("+", "NumpadAdd", 107, "+", NUMPAD)], [b"\xab"]),
    ("F1, FL_F + 1", ["F1"], [_key("F1", "F1", 112)], [b"\xbe"]),
    ("F12, FL_F + 12", ["F12"], [_key("F12", "F12", 123)], [b"\xc9"]),
    ("the arrows, FL_Left to FL_Down 0xff51 to 0xff54", ["Left", "Up", "Right", "Down"],
     [_key("ArrowLeft", "ArrowLeft", 37), _key("ArrowUp", "ArrowUp", 38), _key("ArrowRight", "ArrowRight", 39),
      _key("ArrowDown", "ArrowDown", 40)], [b"Q", b"R", b"S", b"T"]),
    ("Home, Delete, BackSpace", ["Home", "Delete", "BackSpace"],
     [_key("Home", "Home", 36), _key("Delete", "Delete", 46), _key("Backspace", "Backspace", 8)],
     [b"P", b"\xff", b"\x08"]),
    ("Shift alone, FL_Shift_L 0xffe1", ["Shift_L"], [_key("Shift", "ShiftLeft", 16)], [b"\xe1"]),
    ("Control and Alt alone", ["Control_L", "Alt_L"], [_key("Control", "ControlLeft", 17), _key("Alt", "AltLeft", 18)],
     [b"\xe3", b"\xe9"]),
    ("the menu key, FL_Menu 0xff67", ["Menu"], [_key("ContextMenu", "ContextMenu", 93)], [b"g"]),
    ("Shift with a letter: the letter unshifted", ["Shift_L+a"],
     [[_key("Shift", "ShiftLeft", 16), _key("A", "KeyA", 65, "A")]], [b"a", b"\xe1"]),
    ("Shift with a digit: the digit, not its sign", ["Shift_L+1"],
     [[_key("Shift", "ShiftLeft", 16), _key("!", "Digit1", 49, "!")]], [b"1", b"\xe1"]),
    # a keymap whose key types é (xdotool binds a spare key to it; on a French keyboard its Digit2)
    ("é, a Latin-1 character: its byte, 0xe9, not valid UTF-8 alone", ["eacute"], [_key("é", "Digit2", 50, "é")],
     [b"\xe9"]),
    # last but one: Tab takes the focus off the canvas; the pointer stays on it
    ("Tab, FL_Tab 0xff09", ["Tab"], [_key("Tab", "Tab", 9)], [b"\x09"]),
]

# Escape ends the viewer at its press: nothing is traced of its release, on the page either.
ESCAPE = ("Escape", [_key("Escape", "Escape", 27)])


def _shown(byte):
    return chr(byte[0]) if 0x20 <= byte[0] < 0x7f else "\\x%02x" % byte[0]


def _viewer_keys(app, strokes, count):
    """The bytes the viewer's key lines end in, for these strokes."""
    mark = app.mark()
    centre = app.canvas_centre()
    app.move(centre)
    time.sleep(0.05)
    for stroke in strokes:
        chord = stroke.split("+")
        for keysym in chord:
            app.key_down(keysym)
        for keysym in reversed(chord):
            app.key_up(keysym)
    deadline = time.monotonic() + 10
    while True:
        keys = [line for line in app.lines_since(mark) if line.startswith(PREFIX)]
        if len(keys) >= count or time.monotonic() > deadline:
            break
        time.sleep(0.05)
    time.sleep(QUIET)
    return [line.encode("utf-8", "surrogateescape")[len(PREFIX):]
            for line in app.lines_since(mark) if line.startswith(PREFIX)]


def _page_keys(page, strokes):
    """The ends of the page's key lines for these strokes."""
    since = len(page.log_lines())
    for stroke in strokes:
        chord = stroke if isinstance(stroke, list) else [stroke]
        held = 0
        for key in chord:
            if key["key"] == "Shift":
                held |= SHIFT
            page.driver.execute_cdp_cmd("Input.dispatchKeyEvent", dict(
                {name: value for name, value in key.items() if value is not None}, type="keyDown", modifiers=held))
        for key in reversed(chord):
            if key["key"] == "Shift":
                held &= ~SHIFT
            up = {name: value for name, value in key.items() if value is not None and name != "text"}
            page.driver.execute_cdp_cmd("Input.dispatchKeyEvent", dict(up, type="keyUp", modifiers=held))
    page.frames(2)
    time.sleep(QUIET)
    return [line[len(PREFIX):] for line in page.log_lines()[since:] if line.startswith(PREFIX)]


def test_each_key_released_prints_the_viewers_byte(app, page):
    # the viewer has the keyboard once a control was clicked: Wire, on and off again
    app.click("Wire")
    app.click("Wire")
    page.open()
    page.driver.find_element(By.ID, "canvas").click()  # the focus and the pointer on the canvas
    wrong = []
    for what, strokes, page_strokes, expected in ROWS:
        viewer = _viewer_keys(app, strokes, len(expected))
        shown = _page_keys(page, page_strokes)
        print("%-60s viewer %-24r page %r" % (what, viewer, shown))
        if viewer != expected or shown != [_shown(byte) for byte in viewer]:
            wrong.append((what, expected, viewer, shown))
    assert not wrong, "keys traced otherwise (what, the toolkit's bytes, the viewer's, the page's): %r" % wrong


def test_escape_prints_nothing(app, page):
    """Last: ends the viewer."""
    mark = app.mark()
    app.move(app.canvas_centre())
    app.key("Escape")
    app.app.wait(timeout=10)
    assert [line for line in app.lines_since(mark) if line.startswith(PREFIX)] == []
    assert _page_keys(page, ESCAPE[1]) == []
