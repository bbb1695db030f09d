"""fcitx5 with a Japanese engine (the session's --fcitx5: Anthy or Mozc) composes into the bridge's
fields on the Wayland device. Keys typed on the session's one virtual keyboard reach fcitx5's
keyboard grab; its marked text reaches the engine as a composition, unjudged, and its commit is
one edit judged by the field's rules."""

import json
import re
import subprocess
import time
import unittest

import wayland_e2e
from wayland_e2e import Client, Keyboard, callback, main

KEYS = None


def setUpModule():
    global KEYS
    KEYS = Keyboard()


def tearDownModule():
    KEYS.stop()


def fcitx5_focused():
    """Whether fcitx5 has a focused input context: it has taken the activation of a text input
    (and grabbed the keyboard for it), or, false, its deactivation."""
    info = subprocess.run(
        ["gdbus", "call", "--session", "--dest", "org.fcitx.Fcitx5", "--object-path",
         "/controller", "--method", "org.fcitx.Fcitx.Controller1.DebugInfo"],
        capture_output=True, text=True, timeout=wayland_e2e.TIMEOUT, check=True).stdout
    return "focus:1" in re.findall(r"focus:\d", info)


def await_fcitx5(focused):
    """Asks fcitx5 every 50 ms, for at most TIMEOUT seconds, until its focus is as wanted: keys
    typed before it took a field's activation would reach the field as plain keys."""
    deadline = time.monotonic() + wayland_e2e.TIMEOUT
    while fcitx5_focused() != focused:
        if time.monotonic() > deadline:
            raise AssertionError(f"fcitx5 never {'took' if focused else 'left'} the field")
        time.sleep(0.05)


def ended(line):
    """The composition's end: the commit, as the engine hears it."""
    return line.get("callback") == "onCompositionUpdate" and line["compositionStart"] == -1


# Upper-cases か to カ (replaces it with U+30AB), keeps the other hiragana, refuses the rest.
KATAKANA_KA = {"rules": [
    {"conditions": [{"conditionOperator": 0, "conditionIntValue1": 0x304B}],
     "action": 4, "actionIntValue": 0x30AB},
    {"conditions": [{"conditionOperator": 5, "conditionIntValue1": 0x3041,
                     "conditionIntValue2": 0x3096}], "action": 0}],
    "otherCharacterAction": 1}


class Fcitx5Test(unittest.TestCase):
    def field(self, configuration):
        """A client with one field shown, once fcitx5 has taken it."""
        client = Client()
        self.addCleanup(client.stop)
        client.command("extended")
        await_fcitx5(False)
        client.show(configuration)
        await_fcitx5(True)
        return client

    def compose(self, client, keys, composition):
        KEYS.type(keys)
        return client.expect(callback("onCompositionUpdate", text=composition),
                             f"the composition {composition!r}")

    def test_kana_are_marked_text_and_return_commits_them_without_done(self):
        client = self.field({})
        for count, key in enumerate("aiueo", start=1):
            composing = self.compose(client, key, "あいうえお"[:count])
            self.assertEqual((composing["compositionStart"], composing["compositionEnd"]),
                             (0, count))

        KEYS.key("Return")
        self.assertEqual(client.expect(ended, "the commit")["text"], "あいうえお")
        # The Return that committed is fcitx5's: a key typed after it is composed, and no Done
        # came before it.
        self.compose(client, "ka", "あいうえおか")
        self.assertNotIn("onKeyboardDone", [l.get("callback") for l in client.seen])
        KEYS.key("Return")
        client.expect(ended, "the second commit")
        # With nothing composed, Return is the field's.
        KEYS.key("Return")
        client.expect(callback("onKeyboardDone"), "Done")

    def test_conversion_replaces_the_reading(self):
        client = self.field({})
        self.compose(client, "nihongo", "にほんご")
        converted = self.compose(client, " ", "日本語")
        self.assertEqual((converted["compositionStart"], converted["compositionEnd"]), (0, 3))
        KEYS.key("Return")
        self.assertEqual(client.expect(ended, "the commit")["text"], "日本語")
        update = [l for l in client.seen if l.get("callback") == "onTextEditUpdate"][-1]
        self.assertEqual((update["text"], update["selectionStart"]), ("日本語", 3))

    def test_commit_is_judged_by_the_field(self):
        cases = [
            # (what, configuration, keys, composition, kept, refusal reason)
            ("a limit of 3", {"characterLimit": 3}, "aiueo", "あいうえお", "あいう", 1),
            ("Alphanumeric", {"characterValidation": 3}, "ka", "か", "", 3),
            ("custom rules", {"characterValidation": 8,
                              "characterValidatorJSON": json.dumps(KATAKANA_KA)},
             "kana", "かな", "カな", None),
        ]
        for what, configuration, keys, composition, kept, reason in cases:
            with self.subTest(what):
                client = self.field(configuration)
                # Marked text is shown as typed: only the commit is judged.
                self.compose(client, keys, composition)
                KEYS.key("Return")
                self.assertEqual(client.expect(ended, "the commit")["text"], kept)
                if reason is not None:
                    client.expect(callback("onEditRefused", reason=reason), "the refusal")
                client.stop()


if __name__ == "__main__":
    main()
