"""squeekboard, the phone on-screen keyboard, types into the bridge's fields on the Wayland device
through taps of its keys (a virtual pointer), in a session of its own."""

import unittest

from wayland_e2e import Client, Tapper, callback, main
from squeekboard_keys import (EMAIL, EMAIL_LAYOUT, KEYBOARD_HEIGHT, NUMBER, NUMBER_LAYOUT,
                              SqueekboardLog, require_pinned, type_keys)

EMAIL_FIELD = {"keyboardType": 6, "characterValidation": 5, "hasNext": False}
NUMBER_FIELD = {"keyboardType": 4, "characterValidation": 1}


class SqueekboardTest(unittest.TestCase):
    def setUp(self):
        # The pointer exists before the keyboard shows, so squeekboard has bound its own pointer
        # by the first tap.
        self.tapper = Tapper()
        self.addCleanup(self.tapper.stop)
        require_pinned(self.tapper)
        self.squeekboard = SqueekboardLog()
        self.client = Client()
        self.addCleanup(self.client.stop)
        self.client.command("extended")

    def show(self, configuration):
        self.client.show(configuration)
        self.client.expect(callback("onKeyboardHeightChanged", height=KEYBOARD_HEIGHT),
                           "the keyboard's height")
        self.squeekboard.await_shown()

    def last_text(self, text):
        return self.client.expect(callback("onTextEditUpdate", text=text), f"the text {text!r}")

    def texts(self):
        return [l["text"] for l in self.client.seen if l.get("callback") == "onTextEditUpdate"]

    def test_email_field_typed_deleted_and_done(self):
        self.show(EMAIL_FIELD)
        self.assertEqual(self.squeekboard.layout(), EMAIL_LAYOUT)

        type_keys(self.tapper, EMAIL, "a@b@c")
        # The second "@" is refused by the field's rule, and the engine hears why.
        self.client.expect(callback("onEditRefused", reason=3), "the refused second @")
        update = self.last_text("a@bc")
        self.assertEqual((update["selectionStart"], update["selectionEnd"]), (4, 4))

        # BackSpace and Return come as keys of squeekboard's virtual keyboard.
        self.tapper.tap(EMAIL["BackSpace"])
        self.client.expect(callback("onKeyboardDelete"), "the delete key")
        self.assertEqual(self.texts()[-1], "a@b")
        self.tapper.tap(EMAIL["Return"])
        self.client.expect(callback("onKeyboardDone"), "Done")

        self.client.command("hide")
        self.client.expect_all([callback("onKeyboardHeightChanged", height=0),
                                callback("onKeyboardHide")], "the keyboard gone, its height 0")
        self.assertNotIn("a@b@", self.texts(), "a refused edit reached the engine")

    def test_number_field_gets_the_number_pad(self):
        self.show(NUMBER_FIELD)
        self.assertEqual(self.squeekboard.layout(), NUMBER_LAYOUT)
        # The "4" key of the number pad is where the letter layouts have "d": the tap types what
        # the layout squeekboard chose for the field's purpose has there.
        self.assertEqual(NUMBER["4"], EMAIL["d"])
        type_keys(self.tapper, NUMBER, "4")
        self.last_text("4")


if __name__ == "__main__":
    main()
