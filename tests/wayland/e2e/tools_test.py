"""The tests' own tools against a text-input client of their own (nkb-wl-text-probe), without
the keyboard bridge: the test input method hears what a text input sends and its edits arrive;
the tapper types through squeekboard's keys (run in a session with squeekboard, the input
method's test in one without: a seat has one input method). When these pass and a device test
fails, the fault is the device's."""

import unittest

from wayland_e2e import InputMethod, Program, Tapper, PATHS, has, main
from squeekboard_keys import (EMAIL, EMAIL_LAYOUT, SqueekboardLog, require_pinned,
                              type_keys)


def probe():
    program = Program("probe", [PATHS["probe"]])
    program.expect(lambda l: l.get("configure", {}).get("height") == 1440, "full-size toplevel")
    return program


class TestInputMethodTest(unittest.TestCase):
    def test_hears_the_text_input_and_its_edits_arrive(self):
        im = InputMethod()
        self.addCleanup(im.stop)
        client = probe()
        self.addCleanup(client.stop)
        client.send("enable 6 8 ab")
        client.expect(has("enabled"), "enabled")
        done = im.expect(lambda l: l.get("done", {}).get("active"), "activation")["done"]
        self.assertEqual((done["purpose"], done["hint"]), (6, 8))
        self.assertEqual(done["surrounding"], {"text": "ab", "cursor": 2, "anchor": 2})

        im.do("preedit か")
        self.assertEqual(client.expect(has("done"), "preedit")["done"], {"preedit": "か"})
        im.do("commit かな")
        self.assertEqual(client.expect(has("done"), "commit")["done"], {"commit": "かな"})
        im.do("delete 1 0")
        self.assertEqual(client.expect(has("done"), "deletion")["done"], {"delete": [1, 0]})


class TapperTest(unittest.TestCase):
    def test_types_through_squeekboard(self):
        tapper = Tapper()
        self.addCleanup(tapper.stop)
        require_pinned(tapper)
        client = probe()
        self.addCleanup(client.stop)
        squeekboard = SqueekboardLog()
        client.send("enable 6 0 ")
        client.expect(lambda l: l.get("configure", {}).get("height") == 1440 - 230, "keyboard up")
        squeekboard.await_shown()
        self.assertEqual(squeekboard.layout(), EMAIL_LAYOUT)
        type_keys(tapper, EMAIL, "h@")
        self.assertEqual(client.expect(has("done"), "h")["done"], {"commit": "h"})
        self.assertEqual(client.expect(has("done"), "@")["done"], {"commit": "@"})
        # Return comes as a key of squeekboard's own virtual keyboard, not as text.
        tapper.tap(EMAIL["Return"])
        self.assertTrue(client.expect(has("key"), "Return")["pressed"])


if __name__ == "__main__":
    main()
