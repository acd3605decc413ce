#!/usr/bin/python3
"""A command makes the server send four lines; a screen reader listening on the accessibility
bus must hear each of them, once, from the session window's output: as text inserted, and in the
description of the notification that shows last (what Orca speaks when the focus is elsewhere).

Run by output-announcements.sh on buses of its own, under an X display. Listens the way Orca
does, starts the app on a world that points at a server of its own on 127.0.0.1, types the
command with xdotool, and writes every event it heard to the report file.
"""

import argparse
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi
from gi.repository import GLib

from app_under_test import WorldServer, start_app, stop_app

LINES = ["Alpha line one.", "Bravo line two.", "Charlie line three.", "Delta line four."]
COMMAND = "four"
# Generous: only there to stop a hang on a loaded machine.
PATIENCE_S = 45
RETYPE_AFTER_S = 8
WORLD = """<?xml version="1.0" encoding="UTF-8"?>
<DOCUMENT TYPE="Quorlan World" VERSION="2">
    <WORLD URL="telnet://127.0.0.1:{port}" NAME="Announcements" />
</DOCUMENT>
"""


class Server(WorldServer):
    """Greets each connection, and answers every line holding COMMAND with LINES."""

    def __init__(self):
        self.answered = threading.Event()
        super().__init__()

    def serve(self, client):
        client.sendall(b"Welcome to the announcement test.\r\n")
        self.connected.set()
        received = b""
        while True:
            data = client.recv(4096)
            if not data:
                return
            received += data
            while b"\n" in received:
                line, received = received.split(b"\n", 1)
                if COMMAND.encode() in line:
                    client.sendall("".join(text + "\r\n" for text in LINES).encode())
                    self.answered.set()


class Listener:
    """Keeps what the app sends on the bus, the way a screen reader hears it."""

    # Orca listens to description changes too; the app tells them only to a listener, and the
    # description read at a showing is only fresh when they are told.
    EVENTS = ["object:text-changed:insert", "object:children-changed",
              "object:state-changed:showing", "object:property-change:accessible-description"]

    def __init__(self):
        self.heard = []
        for event_type in self.EVENTS:
            pyatspi.Registry.registerEventListener(self.on_event, event_type)

    def on_event(self, event):
        try:
            source = event.source
            app = source.getApplication().name or ""
            role = source.getRoleName()
            name = source.name or ""
        except Exception:  # the object may be gone already
            return
        if "quorlan" not in app.lower():
            return
        data = event.any_data
        if event.type.startswith("object:property-change"):
            return
        if event.type.startswith("object:state-changed:showing"):
            # What a reader speaks for a notification that shows: its description.
            if role != "notification" or not event.detail1:
                return
            try:
                data = source.description or ""
            except Exception:
                return
        elif not isinstance(data, str):
            try:
                data = "<%s %r>" % (data.getRoleName(), data.name)
            except Exception:
                data = repr(data)
        self.heard.append((event.type, role, name, data))

    def announced_text(self):
        """What the output told: inserted text from anything but the command input."""
        return "".join(data for kind, role, name, data in self.heard
                       if kind.startswith("object:text-changed:insert") and name != "Command input")

    def last_notification(self):
        """What the notification that showed last says, read when the event was taken: later than
        it was sent, so an earlier event may read a later description."""
        shown = [data for kind, role, name, data in self.heard
                 if kind.startswith("object:state-changed:showing")]
        return shown[-1] if shown else ""


def session_window():
    found = subprocess.run(["xdotool", "search", "--name", "^announcements"],
                           capture_output=True, text=True)
    windows = found.stdout.split()
    return windows[0] if windows else None


def type_command(window):
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
    subprocess.run(["xdotool", "type", "--delay", "40", COMMAND], check=False)
    subprocess.run(["xdotool", "key", "Return"], check=False)


class Run:
    """Steps through the test from the main loop, waiting on conditions, never on a fixed time."""

    def __init__(self, app, listener, server, report):
        self.app = app
        self.listener = listener
        self.server = server
        self.report = report
        self.started = time.monotonic()
        self.typed_at = None
        self.typings = 0
        self.failure = "no verdict"

    def step(self):
        now = time.monotonic()
        if self.app.poll() is not None:
            return self.finish("the app ended with status %d" % self.app.returncode)
        if now - self.started > PATIENCE_S:
            return self.finish(self.waiting_for())
        if not self.server.answered.is_set():
            window = session_window() if self.server.connected.is_set() else None
            if window and (self.typed_at is None or now - self.typed_at > RETYPE_AFTER_S):
                type_command(window)
                self.typed_at = now
                self.typings += 1
            return True
        heard = (self.listener.announced_text(), self.listener.last_notification())
        if all(line in text for line in LINES for text in heard):
            # Whatever else was going to arrive for these lines has had its chance too.
            if self.settled_since is None:
                self.settled_since = now
            if now - self.settled_since < 1.0:
                return True
            return self.finish(None)
        return True

    settled_since = None

    def waiting_for(self):
        if not self.server.connected.is_set():
            return "the app never connected to the server"
        if not self.server.answered.is_set():
            return "the command never reached the server (typed %d times)" % self.typings
        return "the four lines were not all announced, as inserted text and as notifications"

    def finish(self, failure):
        self.failure = failure
        pyatspi.Registry.stop()
        return False


def verdict(listener, failure):
    if failure:
        return failure
    text = listener.announced_text()
    repeated = [line for line in LINES if text.count(line) != 1]
    if repeated:
        return "inserted as text other than once: %s" % ", ".join(repeated)
    return None


def write_report(path, listener, failure):
    with open(path, "w", encoding="utf-8") as report:
        report.write("verdict: %s\n" % (failure or "pass"))
        report.write("events heard from the app (type, role, name, data):\n")
        for kind, role, name, data in listener.heard:
            report.write("  %s | %s | %r | %r\n" % (kind, role, name, data))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--report", required=True)
    arguments = parser.parse_args()

    server = Server()
    listener = Listener()
    with tempfile.TemporaryDirectory() as home:
        app = start_app(arguments.app, home, "announcements.world",
                        WORLD.format(port=server.port))
        run = Run(app, listener, server, arguments.report)
        GLib.timeout_add(200, run.step)
        try:
            pyatspi.Registry.start()
        finally:
            stop_app(app)
            server.close()
        failure = verdict(listener, run.failure)
        write_report(arguments.report, listener, failure)
    if failure:
        print("output announcements: %s (report: %s)" % (failure, arguments.report),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
