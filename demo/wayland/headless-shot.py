"""The Wayland playground where no Wayland session runs (scripts/run --wayland starts it inside
a session of its own, with squeekboard): it focuses the e-mail field, waits until the on-screen
keyboard is up and drawn, and writes a screenshot of the compositor's output.

    headless-shot.py PLAYGROUND SCREENSHOT
"""

import json
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "wayland", "e2e"))

from wayland_e2e import Program  # noqa: E402
from squeekboard_keys import SqueekboardLog  # noqa: E402


def main(playground_path, screenshot):
    squeekboard = SqueekboardLog()
    playground = Program("playground", [playground_path, "--focus", "email"])
    try:
        playground.expect(lambda l: l.get("callback") == "onKeyboardHeightChanged"
                          and l.get("heightInPixels", 0) > 0, "the on-screen keyboard")
        squeekboard.await_shown()
        playground.expect(lambda l: l.get("event") == "frame", "a frame with the keyboard up")
        subprocess.run(["grim", screenshot], check=True, timeout=60)
    finally:
        playground.stop()
    for line in playground.seen:
        if "callback" in line:
            print(json.dumps(line, ensure_ascii=False))


if __name__ == "__main__":
    main(*sys.argv[1:3])
