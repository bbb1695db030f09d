"""Credentials saved from the bridge's fields on the Wayland device reach the Secret Service (a
keyring daemon on the session's own bus), for the program's domain only; the password shows in no
log line."""

import glob
import os
import subprocess
import time
import unittest

import wayland_e2e
from wayland_e2e import Client, main

SCHEMA = "org.nkb.SharedWebCredential"
ACCOUNT = "player1"
# A throw-away secret of this test's own, unlike any word a log would hold.
PASSWORD = "Kq7-vX2p-Zm9w"


def stored(domain):
    """What the keyring holds for domain: the secret-tool listing of the matching items."""
    result = subprocess.run(
        ["secret-tool", "search", "--all", "--unlock", "xdg:schema", SCHEMA, "domain", domain],
        capture_output=True, text=True, timeout=60)
    return result.stdout + result.stderr


class KeyringTest(unittest.TestCase):
    def fill_login(self, client):
        client.show({"autofillType": 1}, text=ACCOUNT)
        client.await_bridge("Visible", autofillType=1)
        client.show({"autofillType": 2, "secure": True}, text=PASSWORD)
        client.await_bridge("Visible", autofillType=2)

    def test_saved_for_the_program_domain_and_found(self):
        client = Client("--app-domain", "login.example.com")
        self.addCleanup(client.stop)
        self.fill_login(client)

        # Another site's domain is refused, and so is a public suffix above the program's own
        # (every site under it would be offered the password); the program's parent domain is
        # saved.
        client.command("saveCredentials", {"domain": "example.org"})
        client.command("saveCredentials", {"domain": "com"})
        client.command("saveCredentials", {"domain": "example.com"})
        self.await_log(client, "Saved credentials successfully")

        listing = stored("example.com")
        self.assertIn(f"secret = {PASSWORD}", listing)
        self.assertIn(f"attribute.account = {ACCOUNT}", listing)
        self.assertNotIn("secret =", stored("example.org"))
        self.assertNotIn("secret =", stored("com"))

        logs = client.stderr + [line for path in glob.glob(
            os.path.join(os.environ["NKB_WAYLAND_LOGS"], "*.log"))
            for line in open(path, encoding="utf-8", errors="replace")]
        self.assertTrue(any("example.org" in line for line in client.stderr),
                        "the refused save was not logged")
        self.assertTrue(any('"com" is a public suffix' in line for line in client.stderr),
                        "the public suffix's refusal was not logged")
        self.assertFalse([line for line in logs if PASSWORD in line])

    def await_log(self, client, text):
        """Re-reads the client's log (its standard error) every 50 ms until a line holds text."""
        deadline = time.monotonic() + wayland_e2e.TIMEOUT
        while not any(text in line for line in client.stderr):
            if time.monotonic() > deadline:
                self.fail(f"no log line {text!r}: {client.stderr[-5:]}")
            time.sleep(0.05)

if __name__ == "__main__":
    main()
