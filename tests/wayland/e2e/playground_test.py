"""The Wayland playground (demo/wayland) with squeekboard: the e-mail field focused, typed into
through taps of squeekboard's keys, and a screenshot of the compositor's output with the keyboard
up kept for CI (playground-keyboard.png in the session's artifacts folder; under another
compositor than sway, playground-keyboard-COMPOSITOR.png)."""

import os
import struct
import subprocess
import unittest

from wayland_e2e import PATHS, Program, Tapper, main
from squeekboard_keys import (EMAIL, EMAIL_LAYOUT, KEYBOARD_HEIGHT, SqueekboardLog,
                              require_pinned, type_keys)


def png_size(path):
    with open(path, "rb") as image:
        header = image.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    return struct.unpack(">II", header[16:24])


class PlaygroundTest(unittest.TestCase):
    def test_typed_with_the_keyboard_up_and_shot(self):
        tapper = Tapper()
        self.addCleanup(tapper.stop)
        require_pinned(tapper)
        squeekboard = SqueekboardLog()
        playground = Program("playground", [PATHS["playground"], "--focus", "email"])
        self.addCleanup(playground.stop)

        playground.expect(lambda l: l.get("callback") == "onKeyboardHeightChanged"
                          and l.get("heightInPixels") == KEYBOARD_HEIGHT, "the keyboard's height")
        squeekboard.await_shown()
        self.assertEqual(squeekboard.layout(), EMAIL_LAYOUT)
        type_keys(tapper, EMAIL, "a@b@c")
        playground.expect(lambda l: l.get("callback") == "onTextEditUpdate"
                          and l.get("text") == "a@bc", "a@bc in the e-mail field")
        # The frame that shows it has gone to the compositor, and squeekboard is drawn.
        playground.expect(lambda l: l.get("event") == "frame", "the frame showing a@bc")

        compositor = os.environ["NKB_WAYLAND_COMPOSITOR"]
        name = "playground-keyboard" + ("" if compositor == "sway" else "-" + compositor)
        shot = os.path.join(os.environ["NKB_WAYLAND_ARTIFACTS"], name + ".png")
        subprocess.run(["grim", shot], check=True, timeout=60)
        width, height = (int(v) for v in os.environ["NKB_WAYLAND_OUTPUT"].split("x"))
        self.assertEqual(png_size(shot), (width, height))


if __name__ == "__main__":
    main()
