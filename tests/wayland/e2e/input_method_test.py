"""An input method (the tests' own, over input-method-v2) and the bridge's fields on the Wayland
device: what the input method hears of a field, and its composition reaching the engine."""

import re
import unittest

from wayland_e2e import Client, InputMethod, callback, has, main


def last_update(client):
    return [l for l in client.seen if l.get("callback") == "onTextEditUpdate"][-1]


def activated(line):
    return line.get("done", {}).get("active") is True


class InputMethodTest(unittest.TestCase):
    def setUp(self):
        self.im = InputMethod()
        self.addCleanup(self.im.stop)

    def client(self, **options):
        client = Client(**options)
        self.addCleanup(client.stop)
        client.command("extended")
        return client

    def test_composition_is_relayed_and_judged_at_commit(self):
        client = self.client()
        client.show({"characterValidation": 1, "keyboardType": 4})
        self.im.expect(activated, "activation")

        # Marked text reaches the engine as typed, unjudged, with its range.
        self.im.do("preedit 12a")
        composing = client.expect(callback("onCompositionUpdate", text="12a"), "the composition")
        self.assertEqual((composing["compositionStart"], composing["compositionEnd"]), (0, 3))

        # The commit is one edit, judged by the field's rule.
        self.im.do("commit 12a")
        client.expect(callback("onEditRefused", reason=3), "the refused letter")
        self.assertEqual(last_update(client)["text"], "12")

        # A deletion around the cursor is an edit of the user's too.
        self.im.do("delete 1 0")
        client.expect(callback("onTextEditUpdate", text="1", selectionStart=1), "1")

    def test_input_method_hears_the_field(self):
        # The client's side of the protocol, as libwayland writes it: the compositor of the tests
        # (sway 1.7) gives input methods no cursor rectangle, so the test reads what was sent.
        client = self.client(environment={"WAYLAND_DEBUG": "client"})
        client.show({"keyboardType": 6}, text="héllo", start=2)
        done = self.im.expect(activated, "activation")["done"]
        self.assertEqual(done["purpose"], 6)
        # Positions in UTF-8 bytes: "h" and the two bytes of "é".
        self.assertEqual(done["surrounding"], {"text": "héllo", "cursor": 3, "anchor": 3})

        device = client.state()
        surface = device["surface"]
        rectangles = re.findall(r"zwp_text_input_v3@\d+\.set_cursor_rectangle\((-?\d+), (-?\d+), "
                                r"(-?\d+), (-?\d+)\)", "\n".join(client.stderr))
        self.assertTrue(rectangles, "no cursor rectangle was sent")
        sent = [int(v) for v in rectangles[-1]]
        self.assertEqual(sent, device["textInput"]["cursorRectangle"])
        # Without a field rectangle from the engine, the surface's bottom row.
        self.assertEqual(sent, [0, surface["height"] - 1, surface["width"], 1])

    def test_secure_field_keeps_its_text_from_the_input_method(self):
        client = self.client(environment={"WAYLAND_DEBUG": "client"})
        # After a field with text, so nothing of it may linger either.
        client.show({"keyboardType": 6}, text="héllo")
        self.im.expect(lambda l: l.get("done", {}).get("purpose") == 6, "e-mail")
        client.show({"secure": True}, text="pa55")
        done = self.im.expect(lambda l: l.get("done", {}).get("purpose") == 8, "password")["done"]
        self.assertIsNone(done["surrounding"])
        # Nor did the text go to the compositor.
        self.assertNotIn("pa55", "\n".join(l for l in client.stderr if "text_input" in l))

        # And the next field's text reaches the input method again.
        client.show({"keyboardType": 6}, text="x@y")
        done = self.im.expect(lambda l: l.get("done", {}).get("purpose") == 6, "e-mail")["done"]
        self.assertEqual(done["surrounding"], {"text": "x@y", "cursor": 3, "anchor": 3})

if __name__ == "__main__":
    main()
