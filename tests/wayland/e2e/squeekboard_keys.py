"""Where squeekboard 1.21's keys are on a 720x1440 output at scale 1 (tests/wayland/support/
sway.config), in output pixels, read off its screenshots: the centre of each key. They hold only
for that version, layout and output size; a test that taps them checks that the layout it expects
is the one squeekboard loaded (its log names it) before it trusts them."""

import os
import re
import subprocess
import time

import wayland_e2e

SQUEEKBOARD_VERSION = "1.21"
OUTPUT = (720, 1440)
KEYBOARD_HEIGHT = 230

# The e-mail layout (content purpose email): letters, "@" and "." on the bottom row.
EMAIL_LAYOUT = "email/us"
EMAIL = {
    **{c: (184 + 39 * i, 1239) for i, c in enumerate("qwertyuiop")},
    **{c: (203 + 39 * i, 1297) for i, c in enumerate("asdfghjkl")},
    **{c: (242 + 39 * i, 1354) for i, c in enumerate("zxcvbnm")},
    "BackSpace": (525, 1354),
    "@": (419, 1412),
    ".": (467, 1412),
    "Return": (526, 1412),
}

# The number pad (content purposes digits and number).
NUMBER_LAYOUT = "number/us"
NUMBER = {
    **{c: (277 + 41 * i, 1239) for i, c in enumerate("123")},
    # "4" is at "d" of the letter layouts, (281, 1297); one point serves both.
    "4": (281, 1297), "5": (318, 1297), "6": (360, 1297),
    **{c: (277 + 41 * i, 1354) for i, c in enumerate("789")},
    "0": (270, 1412),
    "BackSpace": (223, 1412),
    "Return": (474, 1412),
}


def require_pinned(tapper):
    """Fails unless the session is the one the positions were read on: squeekboard's version and
    the output's size (the layout is checked once it is shown)."""
    version = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", "squeekboard"],
                             capture_output=True, text=True).stdout
    assert version.startswith(SQUEEKBOARD_VERSION + "."), (
        f"the key positions are squeekboard {SQUEEKBOARD_VERSION}'s; this is {version!r}: "
        "read them again off a screenshot")
    assert tapper.output == OUTPUT, (
        f"the key positions are for a {OUTPUT} output, not {tapper.output}")


def type_keys(tapper, layout, keys):
    """Taps each key of keys (a string of characters, or a list of key names) in order."""
    for key in keys:
        tapper.tap(layout[key])


class SqueekboardLog:
    """squeekboard's log in the session (the harness starts it with WAYLAND_DEBUG=client, so the
    log is also its side of the protocol). Its keys take taps once its panel has been drawn and
    shown: a new layer surface, a frame drawn on it, and the compositor's frame callback for it."""

    def __init__(self):
        self.path = os.path.join(os.environ["NKB_WAYLAND_LOGS"], "squeekboard.log")
        self.mark()

    def mark(self):
        """What comes later is about the next showing."""
        self.offset = os.path.getsize(self.path)

    def _since_mark(self):
        with open(self.path, encoding="utf-8", errors="replace") as log:
            log.seek(self.offset)
            return log.read()

    def _drawn(self):
        text = self._since_mark()
        panel = re.search(r"get_layer_surface\(new id zwlr_layer_surface_v1@\d+, wl_surface@(\d+)",
                          text)
        if not panel:
            return False
        frame = re.search(rf"-> wl_surface@{panel[1]}\.frame\(new id wl_callback@(\d+)\)",
                          text[panel.end():])
        return bool(frame) and f"wl_callback@{frame[1]}.done(" in text[panel.end() + frame.end():]

    def await_shown(self):
        """Waits (re-reading the log every 50 ms, for at most wayland_e2e.TIMEOUT seconds) until
        the panel shown since the mark has been drawn."""
        deadline = time.monotonic() + wayland_e2e.TIMEOUT
        while not self._drawn():
            if time.monotonic() > deadline:
                raise AssertionError("squeekboard drew no panel since the mark; log since: "
                                     + self._since_mark()[-2000:])
            time.sleep(0.05)

    def layout(self):
        """The layout squeekboard loaded last (e.g. "email/us")."""
        with open(self.path, encoding="utf-8", errors="replace") as log:
            loaded = re.findall(r"^Info: Loaded layout Resource: (\S+)$", log.read(), re.M)
        return loaded[-1] if loaded else None
