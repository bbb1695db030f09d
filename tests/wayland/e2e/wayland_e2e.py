"""What the Wayland end-to-end tests share: the programs they drive (the test client, the tapper,
the virtual keyboard, the test input method), each a child process that speaks JSON lines.

Every test runs inside tests/wayland/support/wayland-session, which started the compositor and the
session's services; the programs a test starts here are its own, ended by their ids when the test
ends. Waits are on the lines the programs print; a wait that sees nothing for TIMEOUT seconds fails
the test (a guard against a hang, never a measure of speed)."""

import argparse
import json
import os
import queue
import subprocess
import sys
import threading
import time
import unittest

TIMEOUT = float(os.environ.get("NKB_WAYLAND_WAIT", "30"))

PATHS = {}


def parse_paths():
    """Takes the programs' paths off the command line (CTest gives them), leaving unittest's own
    arguments."""
    parser = argparse.ArgumentParser(add_help=False)
    for name in ("client", "tap", "keys", "im", "probe", "playground"):
        parser.add_argument("--" + name)
    known, rest = parser.parse_known_args()
    PATHS.update({k: v for k, v in vars(known).items() if v})
    return [sys.argv[0]] + rest


class Program:
    """A child process that takes commands on standard input and prints one JSON object a line.
    Its standard error is kept (the bridge's system log, for the client)."""

    def __init__(self, name, argv, environment=None):
        self.name = name
        self.process = subprocess.Popen(
            argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            text=True, encoding="utf-8", bufsize=1,
            env={**os.environ, **(environment or {})})
        self.lines = queue.Queue()
        self.seen = []
        self.stderr = []
        threading.Thread(target=self._read_stdout, daemon=True).start()
        self._stderr_reader = threading.Thread(target=self._read_stderr, daemon=True)
        self._stderr_reader.start()

    def _read_stdout(self):
        for raw in self.process.stdout:
            try:
                self.lines.put(json.loads(raw))
            except json.JSONDecodeError:
                self.lines.put({"unparsed": raw.rstrip("\n")})
        self.lines.put(None)

    def _read_stderr(self):
        for raw in self.process.stderr:
            self.stderr.append(raw.rstrip("\n"))

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def expect(self, predicate, what):
        """Returns the first line from now on that satisfies predicate; fails when the program
        ends or prints nothing more for TIMEOUT seconds first."""
        while True:
            try:
                line = self.lines.get(timeout=TIMEOUT)
            except queue.Empty:
                raise AssertionError(f"{self.name}: no {what} within {TIMEOUT:.0f}s; "
                                     f"last lines: {self.seen[-8:]}") from None
            if line is None:
                raise AssertionError(f"{self.name} ended (status {self.process.wait()}) before "
                                     f"{what}; last lines: {self.seen[-8:]}; "
                                     f"stderr: {self.stderr[-8:]}")
            self.seen.append(line)
            if predicate(line):
                return line

    def expect_all(self, predicates, what):
        """Returns once every predicate has matched a line from now on, in any order."""
        waiting = list(predicates)
        while waiting:
            line = self.expect(lambda l: any(p(l) for p in waiting), what)
            waiting = [p for p in waiting if not p(line)]

    def stop(self):
        """Ends the process by its id: standard input closed, then SIGTERM, then SIGKILL."""
        if self.process.poll() is None:
            try:
                self.process.stdin.close()
            except OSError:
                pass
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.terminate()
                try:
                    self.process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
        self._stderr_reader.join(timeout=5)
        for stream in (self.process.stdout, self.process.stderr):
            stream.close()


def callback(name, **fields):
    """A predicate for a client's callback line with the given fields."""
    def matches(line):
        return line.get("callback") == name and all(line.get(k) == v for k, v in fields.items())
    return matches


def event(name, **fields):
    def matches(line):
        return line.get("event") == name and all(line.get(k) == v for k, v in fields.items())
    return matches


def has(key):
    return lambda line: key in line


class Client(Program):
    """The test client (tests/wayland/client): the bridge and the Wayland device in a toplevel."""

    def __init__(self, *arguments, environment=None):
        super().__init__("client", [PATHS["client"], *arguments], environment)
        self.ready = self.expect(event("ready"), "mapped surface")

    def command(self, word, payload=None):
        self.send(word if payload is None else f"{word} {json.dumps(payload)}")
        return self.expect(
            lambda l: l.get("command") == word and l.get("event") in ("ack", "error"),
            f"answer to {word}")

    def show(self, configuration, text="", start=None, end=None):
        start = len(text) if start is None else start
        self.command("show", {"text": text, "selectionStart": start,
                              "selectionEnd": start if end is None else end,
                              "configuration": configuration})

    def state(self):
        self.send("state")
        return self.expect(event("state"), "state")["device"]

    def await_bridge(self, state, **view):
        """Asks for the device's snapshot every 50 ms until the bridge is in state (e.g. "Visible")
        with a current view that has the given fields (e.g. autofillType=2), for at most TIMEOUT
        seconds."""
        deadline = time.monotonic() + TIMEOUT
        while True:
            bridge = self.state()["bridge"]
            current = bridge.get("currentView") or {}
            if bridge["state"] == state and all(current.get(k) == v for k, v in view.items()):
                return
            if time.monotonic() > deadline:
                raise AssertionError(f"the bridge stayed {bridge}, never {state} with {view}")
            time.sleep(0.05)


class Tapper(Program):
    def __init__(self):
        super().__init__("tapper", [PATHS["tap"]])
        ready = self.expect(has("ready"), "virtual pointer")["ready"]
        self.output = (ready["width"], ready["height"])

    def tap(self, point):
        self.send(f"tap {point[0]} {point[1]}")
        self.expect(has("tapped"), f"tap at {point}")


class Keyboard(Program):
    """Keys typed on the seat through one virtual keyboard (nkb-wl-keys). Make one for the whole
    session and keep it: sway 1.7 crashes when an input method grabs the keyboard again after the
    seat's keyboards came and went."""

    def __init__(self):
        super().__init__("keyboard", [PATHS["keys"]])
        self.expect(has("ready"), "virtual keyboard")

    def _taken(self, line):
        answer = self.expect(lambda l: "typed" in l or "error" in l, f"'{line}' taken")
        assert "error" not in answer, answer["error"]

    def type(self, text):
        """Presses and releases the key of each character of text (US layout)."""
        self.send("type " + text)
        self._taken(text)

    def key(self, name):
        """Presses and releases the key of one keysym (Return, BackSpace, space...)."""
        self.send("key " + name)
        self._taken(name)


class InputMethod(Program):
    def __init__(self):
        super().__init__("input method", [PATHS["im"]])
        self.expect(has("ready"), "input method bound")

    def do(self, line):
        self.send(line)
        self.expect(has("sent"), f"'{line}' taken")


def main():
    sys.argv = parse_paths()
    unittest.main(verbosity=2)
