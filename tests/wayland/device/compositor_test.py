"""The Wayland device against a real compositor (sway, headless) with the tests' own input method
or none: what only the device decides, beyond the end-to-end journeys (tests/wayland/e2e)."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from wayland_e2e import Client, InputMethod, Keyboard, callback, main  # noqa: E402


def activated(line):
    return line.get("done", {}).get("active") is True


def deactivated(line):
    return line.get("done", {}).get("active") is False


def attach_keyboard(test, client):
    """A keyboard that stays, as a hardware one does: a virtual keyboard kept for as long as the
    test runs (keys sent before the client has bound a new keyboard are lost to every client).
    Waits until the client's seat has it."""
    keyboard = Keyboard()
    test.addCleanup(keyboard.stop)
    deadline = time.monotonic() + 30
    while not client.state()["seatKeyboard"]:
        test.assertLess(time.monotonic(), deadline, "the seat never got the keyboard")
        time.sleep(0.05)
    return keyboard


class WithoutInputMethodTest(unittest.TestCase):
    """A desktop without any input method: sway never sends `enter`, no keyboard ever comes."""

    def test_time_outs_move_on_and_keys_type_as_a_hardware_keyboard(self):
        client = Client()
        self.addCleanup(client.stop)
        client.show({"characterValidation": 3, "returnKeyType": 0})
        client.expect(callback("onKeyboardShow"), "the show, at the bridge's time-out")
        device = client.state()
        self.assertFalse(device["textInput"]["entered"])
        self.assertEqual(device["keyboardHeight"], 0)
        self.assertFalse(any(l.get("callback") == "onKeyboardHeightChanged" for l in client.seen))

        # Keys from a keyboard that is not the on-screen keyboard's: typed text, judged by the
        # field (alphanumeric: the dash is dropped), and a hardware keyboard reported.
        keyboard = attach_keyboard(self, client)
        keyboard.type("a-1")
        client.expect(callback("onTextEditUpdate", text="a1"), "the typed text")
        keyboard.key("BackSpace")
        client.expect(callback("onTextEditUpdate", text="a"), "the delete key")
        keyboard.key("Return")
        client.expect(callback("onKeyboardDone"), "Return as Done")
        client.expect(callback("onHardwareKeyboardChanged", connected=True), "a hardware keyboard")


class WithInputMethodTest(unittest.TestCase):
    def setUp(self):
        self.im = InputMethod()
        self.addCleanup(self.im.stop)
        self.client = Client()
        self.addCleanup(self.client.stop)

    def test_edits_made_before_the_keyboard_counts_as_shown_reach_the_engine(self):
        # No on-screen keyboard: the bridge waits for one until its time-out, and the input
        # method may type at once (a desktop input method does).
        self.client.show({})
        self.im.expect(activated, "activation")
        self.im.do("commit abc")
        self.client.expect(callback("onTextEditUpdate", text="abc", selectionStart=3), "abc")

    def test_each_field_enables_text_input_anew(self):
        self.client.show({"keyboardType": 6}, text="héllo", start=2)
        first = self.im.expect(activated, "the e-mail field")["done"]
        self.assertEqual((first["purpose"], first["surrounding"]["text"]), (6, "héllo"))

        # A secure field: the input method is told nothing of the previous field's text.
        self.client.show({"secure": True}, text="pa55")
        self.im.expect(deactivated, "the e-mail field left")
        secure = self.im.expect(activated, "the password field")["done"]
        self.assertEqual((secure["purpose"], secure["surrounding"]), (8, None))
        self.assertTrue(secure["hint"] & 0xC0, "hidden text and sensitive data")

        # And the next field's text is heard again.
        self.client.show({"keyboardType": 4}, text="42")
        self.im.expect(deactivated, "the password field left")
        digits = self.im.expect(activated, "the number field")["done"]
        self.assertEqual((digits["purpose"], digits["surrounding"]["text"]), (2, "42"))

    def test_the_input_method_hears_the_field_after_each_of_its_edits(self):
        self.client.show({"characterValidation": 1})
        self.im.expect(activated, "activation")
        self.im.do("commit 4x2")
        self.client.expect(callback("onTextEditUpdate", text="42"), "the judged text")
        heard = self.im.expect(
            lambda l: (l.get("done", {}).get("surrounding") or {}).get("text") == "42",
            "the judged text told back")["done"]
        # The field rewrote what the input method committed: a change of something else's.
        self.assertEqual((heard["surrounding"]["cursor"], heard["cause"]), (2, 1))


if __name__ == "__main__":
    main()
