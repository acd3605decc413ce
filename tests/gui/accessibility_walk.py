#!/usr/bin/python3
"""Walks every window of the app the way a blind player meets it, through the accessibility bus,
and fails when a showing control that takes the focus has no name, when Tab or Shift+Tab never
reaches it, when the output's lines cannot be read, or when the disconnected pane does not say why.

Run by accessibility-walk.sh on buses of its own, under an X display. Opens each window by
keyboard with xdotool, as a player does, and writes every control it found, with its role, name,
states and whether Tab and Shift+Tab reached it, to the report file.
"""

import argparse
import socket
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi
from gi.repository import GLib

from app_under_test import WorldServer, start_app, stop_app

GREETING = ["Welcome to the walk.", "The hall is quiet."]
# Generous caps: only there to stop a hang on a loaded machine; every wait ends on its condition.
WINDOW_PATIENCE_S = 60
FOCUS_PATIENCE_S = 4
WORLD = """<?xml version="1.0" encoding="UTF-8"?>
<DOCUMENT TYPE="Quorlan World" VERSION="2">
    <WORLD URL="telnet://127.0.0.1:{port}" NAME="Walk">
        <TRIGGERS>
            <TRIGGER NAME="dragon" TYPE="output" FLAGS="matchExactly+useSubstitution" AUDIO="silent">
                <SUBSTITUTION>DRAGON</SUBSTITUTION>
            </TRIGGER>
            <TRIGGER NAME="orc" TYPE="output" FLAGS="matchToEndOfWord" AUDIO="silent" />
        </TRIGGERS>
        <VARIABLES>
            <MACRO NAME="Look around" KEY="F1"><VALUE>look</VALUE></MACRO>
            <MACRO NAME="Who is on" KEY="F2"><VALUE>who</VALUE></MACRO>
        </VARIABLES>
    </WORLD>
</DOCUMENT>
"""
# Reached by the keys of their container: arrows move among them, Tab moves past them.
ITEM_ROLES = {"table cell", "list item", "page tab", "tree item", "radio menu item"}
CONTAINER_ROLES = {"table", "list", "list box", "page tab list", "tree", "tree table"}
# Reached through the menu bar's keys, not Tab.
MENU_ROLES = {"menu bar", "menu", "menu item", "check menu item", "separator"}
WINDOW_ROLES = {"frame", "dialog", "window", "filler", "panel", "application", "layered pane",
                "split pane", "scroll pane", "viewport", "status bar", "tool bar"}
# Named by their label, as Orca reads them.
LABELLED_ROLES = {"combo box", "spin button", "slider", "text", "password text"}


class Server(WorldServer):
    """Greets each connection; closes it when told to, so the app shows why it is disconnected."""

    def __init__(self):
        self.hang_up = threading.Event()
        super().__init__()

    def serve(self, client):
        client.sendall("".join(line + "\r\n" for line in GREETING).encode())
        self.connected.set()
        client.settimeout(0.2)
        while not self.hang_up.is_set():
            try:
                if not client.recv(4096):
                    break
            except socket.timeout:
                continue
            except OSError:
                break
        client.close()


def key_of(accessible):
    return accessible.path


def pump(condition, patience):
    """Runs the bus's events until condition gives something, or patience runs out."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + patience
    while True:
        while context.pending():
            context.iteration(False)
        found = condition()
        if found or time.monotonic() > deadline:
            return found
        time.sleep(0.05)


class FocusWatch:
    """Keeps the objects that took the focus, in order, the way a screen reader hears them."""

    def __init__(self):
        self.focused = []
        pyatspi.Registry.registerEventListener(self.on_focus, "object:state-changed:focused")

    def on_focus(self, event):
        if not event.detail1:
            return
        try:
            if "quorlan" not in (event.source.getApplication().name or "").lower():
                return
        except Exception:
            return
        self.focused.append(event.source)


def the_app():
    desktop = pyatspi.Registry.getDesktop(0)
    # The bus's cached list of apps and windows can miss one that came up while it was being read.
    desktop.clear_cache()
    for app in desktop:
        try:
            if app is not None and "quorlan" in (app.name or "").lower():
                return app
        except Exception:
            continue
    return None


def top_levels():
    app = the_app()
    if app is None:
        return []
    app.clear_cache()
    windows = []
    for index in range(app.childCount):
        try:
            window = app.getChildAtIndex(index)
            if window is not None and window.getState().contains(pyatspi.STATE_SHOWING):
                windows.append(window)
        except Exception:
            continue
    return windows


def children(accessible):
    found = []
    try:
        count = accessible.childCount
    except Exception:
        return found
    for index in range(count):
        try:
            child = accessible.getChildAtIndex(index)
        except Exception:
            continue
        if child is not None:
            found.append(child)
    return found


def describe(accessible):
    try:
        states = accessible.getState()
        names = [pyatspi.stateToString(state) for state in states.getStates()]
        return accessible.getRoleName(), accessible.name or "", names
    except Exception:
        return "gone", "", []


def labelled_name(accessible):
    try:
        for relation in accessible.getRelationSet():
            if relation.getRelationType() != pyatspi.RELATION_LABELLED_BY:
                continue
            for index in range(relation.getNTargets()):
                text = (relation.getTarget(index).name or "").strip()
                if text:
                    return text
    except Exception:
        pass
    return ""


class Control:
    def __init__(self, accessible, ancestors):
        self.accessible = accessible
        self.key = key_of(accessible)
        self.ancestors = ancestors
        self.role, self.name, self.states = describe(accessible)
        self.label = labelled_name(accessible)
        self.by_tab = False
        self.by_shift_tab = False

    def named(self):
        return bool(self.name.strip()) or (self.role in LABELLED_ROLES and bool(self.label))


def controls_of(window):
    """The showing, enabled controls that take the focus, an item standing for its container."""
    found = {}

    def visit(accessible, ancestors):
        role, _, states = describe(accessible)
        if "showing" not in states or role in MENU_ROLES:
            return
        if role == "document web":
            # The page is reached as a whole; its lines are read, not tabbed to.
            if "focusable" in states:
                found.setdefault(key_of(accessible), Control(accessible, ancestors))
            return
        takes_focus = "focusable" in states and "enabled" in states
        if takes_focus and role not in WINDOW_ROLES:
            if role in ITEM_ROLES:
                container = next((item for item in reversed(ancestors)
                                  if describe(item)[0] in CONTAINER_ROLES), None)
                if container is not None:
                    found.setdefault(key_of(container), Control(container, ancestors[:-1]))
                    return
            found.setdefault(key_of(accessible), Control(accessible, ancestors))
        if role in CONTAINER_ROLES:
            return
        for child in children(accessible):
            visit(child, ancestors + [accessible])

    visit(window, [])
    return list(found.values())


def chain(accessible):
    keys = []
    current = accessible
    for _ in range(40):
        if current is None:
            break
        try:
            keys.append(key_of(current))
            current = current.parent
        except Exception:
            break
    return keys


def press(keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers"] + keys.split(), check=False)


def focus_x_window(title):
    """Gives the keyboard to the app's window with this title: there is no window manager."""
    found = subprocess.run(["xdotool", "search", "--name", title], capture_output=True, text=True)
    for window in found.stdout.split():
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
        return True
    return False


class Reached:
    """An object the focus went to: its chain of keys up to the app, and its role and name."""

    def __init__(self, keys, role_and_name):
        self.keys = keys
        self.role_and_name = role_and_name


def tab_round(watch, keys, presses, report):
    """Presses keys until the focus comes back where it started; gives the focus chains met."""
    reached = []
    met = []
    first = None
    for _ in range(presses):
        before = len(watch.focused)
        press(keys)
        if not pump(lambda: len(watch.focused) > before, FOCUS_PATIENCE_S):
            # The focus stayed; only one control, or a trap. Either way the round is over.
            met.append("(stays)")
            break
        now = key_of(watch.focused[-1])
        if now == first:
            met.append("(back to the first)")
            break
        if first is None:
            first = now
        reached.append(Reached(chain(watch.focused[-1]), describe(watch.focused[-1])[:2]))
        met.append("%s %r" % describe(watch.focused[-1])[:2])
    report.write("  %s: %s\n" % (keys, " > ".join(met)))
    return reached


def mark_reached(controls, reached, attribute):
    control_keys = {control.key for control in controls}
    reached_keys = {focus.keys[0] for focus in reached if focus.keys}
    for control in controls:
        # Tab enters a group of radio buttons at its checked one; the arrows move within it.
        if control.role == "radio button" and control.ancestors and any(
                key_of(sibling) in reached_keys for sibling in children(control.ancestors[-1])
                if describe(sibling)[0] == "radio button"):
            setattr(control, attribute, True)
    for focus in reached:
        # A cell stands for its table, a page for its view: the nearest control on the chain.
        owner = next((key for key in focus.keys if key in control_keys), None)
        for control in controls:
            if control.key == owner:
                setattr(control, attribute, True)
            elif owner is None and focus.keys and focus.keys[0] in \
                    {key_of(item) for item in control.ancestors}:
                # The focus sits on an object the walk counted inside this control.
                setattr(control, attribute, True)
        if owner is None:
            # The web view may give its document a new object as new output arrives: the one
            # control of that role and name is the one the focus reached.
            alike = [control for control in controls
                     if (control.role, control.name) == focus.role_and_name]
            if len(alike) == 1:
                setattr(alike[0], attribute, True)


def text_of(accessible, depth=0):
    """Everything a reader can say from this object down: names and text."""
    parts = []
    try:
        parts.append(accessible.name or "")
        text = accessible.queryText()
        parts.append(text.getText(0, text.characterCount))
    except Exception:
        pass
    if depth < 30:
        for child in children(accessible):
            parts.append(text_of(child, depth + 1))
    return "\n".join(part for part in parts if part)


def showing_text(accessible, start, depth=0):
    """The first showing object's name that starts so."""
    role, name, states = describe(accessible)
    if "showing" not in states or role == "document web":
        return None
    if name.startswith(start):
        return name
    if depth < 30:
        for child in children(accessible):
            found = showing_text(child, start, depth + 1)
            if found:
                return found
    return None


def find(accessible, role, depth=0):
    if describe(accessible)[0] == role:
        return accessible
    if depth < 30:
        for child in children(accessible):
            found = find(child, role, depth + 1)
            if found is not None:
                return found
    return None


class Walk:
    def __init__(self, report):
        self.report = report
        self.failures = []
        self.watch = FocusWatch()

    def check(self, what, window, tab_keys="Tab", back_keys="shift+Tab"):
        controls = controls_of(window)
        presses = 2 * len(controls) + 6
        self.report.write("%s (%s %r)\n" % (what, *describe(window)[:2]))
        mark_reached(controls, tab_round(self.watch, tab_keys, presses, self.report), "by_tab")
        mark_reached(controls, tab_round(self.watch, back_keys, presses, self.report),
                     "by_shift_tab")
        for control in controls:
            self.report.write("  %s | %r | labelled by %r | %s | Tab: %s | Shift+Tab: %s\n" % (
                control.role, control.name, control.label, ",".join(control.states),
                "yes" if control.by_tab else "no", "yes" if control.by_shift_tab else "no"))
            where = "%s: %s %r" % (what, control.role, control.name or control.label)
            if not control.named():
                self.failures.append("%s has no accessible name" % where)
            if not control.by_tab:
                self.failures.append("%s is not reached by %s" % (where, tab_keys))
            if not control.by_shift_tab:
                self.failures.append("%s is not reached by %s" % (where, back_keys))
        if not controls:
            self.failures.append("%s: no control takes the focus" % what)

    def fail(self, failure):
        self.failures.append(failure)
        self.report.write("FAILED: %s\n" % failure)


def new_window(known, patience=WINDOW_PATIENCE_S):
    """The app's showing top-level that was not there before."""
    def appeared():
        for window in top_levels():
            if key_of(window) not in known and (window.name or "") != "Offscreen":
                return window
        return None
    return pump(appeared, patience)


def session_window():
    for window in top_levels():
        if (window.name or "").lower().startswith("walk"):
            return window
    return None


def open_from_session(keys, walk, what):
    """Opens a window from the session window's menus by their access keys."""
    known = {key_of(window) for window in top_levels()}
    for _ in range(3):
        focus_x_window("^walk")
        press(keys)
        window = new_window(known, WINDOW_PATIENCE_S / 3)
        if window is not None:
            return window
    walk.fail("%s never opened with %s" % (what, keys))
    return None


def choose_second_macro(walk, events):
    tabs = next((item for item in all_of(events, "page tab") if item.name == "Macros"), None)
    if tabs is None:
        return walk.fail("the events window has no Macros page")
    tabs.queryAction().doAction(0)
    if not pump(lambda: any(describe(item)[1] == "Macros" for item in all_of(events, "table")),
                WINDOW_PATIENCE_S):
        return walk.fail("the Macros page never showed its list")
    # Showing the page gives its list the focus.
    press("Down")
    if not pump(lambda: any(describe(item)[0] == "text" and "enabled" in describe(item)[2]
                            and describe(item)[1] not in ("Filter Macros", "Filter Triggers")
                            for item in all_of(events, "text")), WINDOW_PATIENCE_S):
        return walk.fail("choosing a macro showed no editor")
    walk.check("world events window, a macro chosen", events)


def all_of(accessible, role, depth=0):
    """The showing objects of this role from here down."""
    found = []
    kind, _, states = describe(accessible)
    if "showing" not in states or kind == "document web":
        return found
    if kind == role:
        found.append(accessible)
    if depth < 30:
        for child in children(accessible):
            found.extend(all_of(child, role, depth + 1))
    return found


def walk_app(walk, server):
    window = pump(session_window, WINDOW_PATIENCE_S)
    if window is None:
        return walk.fail("the session window never appeared (app %s, windows %r)" % (
            "found" if the_app() else "not on the bus", [item.name for item in top_levels()]))
    if not pump(server.connected.is_set, WINDOW_PATIENCE_S):
        return walk.fail("the app never connected to the server")
    output = pump(lambda: find(window, "document web"), WINDOW_PATIENCE_S)
    if output is None:
        walk.fail("the session window has no output document")
    elif not pump(lambda: all(line in text_of(output) for line in GREETING), WINDOW_PATIENCE_S):
        walk.fail("the output's lines cannot be read: %r" % text_of(output))
    focus_x_window("^walk")
    # Tab leaves the command input as it leaves every other text box.
    walk.check("session window, connected", window)

    events = open_from_session("alt+w e", walk, "world events window")
    if events is not None:
        walk.check("world events window", events)
        # The list has the focus on its first row, unchosen: Down chooses the second.
        press("Down")
        editor = pump(lambda: len(controls_of(events)) > 4 and controls_of(events),
                      WINDOW_PATIENCE_S)
        if not editor:
            table = find(events, "table")
            rows = table.queryTable().nRows if table is not None else -1
            walk.fail("choosing a trigger (of %d) showed no editor" % rows)
        else:
            walk.check("world events window, a trigger chosen", events)
        choose_second_macro(walk, events)

    for keys, what in [("alt+n u", "universal events window"),
                       ("alt+e f", "preferences window"),
                       ("alt+e s", "speech preferences window")]:
        opened = open_from_session(keys, walk, what)
        if opened is not None:
            walk.check(what, opened)

    settings = open_from_session("alt+w s", walk, "world settings sheet")
    if settings is not None:
        tabs = find(settings, "page tab list")
        pages = [tab for tab in children(tabs) if describe(tab)[0] == "page tab"] if tabs else []
        for page in pages:
            # The page's own action stands for the arrow keys on the tab bar.
            page.queryAction().doAction(0)
            # The tab bar is named after the page it shows.
            pump(lambda: describe(tabs)[1] == page.name, WINDOW_PATIENCE_S)
            walk.check("world settings sheet, %s page" % page.name, settings)
        press("Escape")
        pump(lambda: key_of(settings) not in {key_of(item) for item in top_levels()},
             WINDOW_PATIENCE_S)

    picker = open_from_session("alt+n w", walk, "world picker")
    if picker is not None:
        walk.check("world picker", picker)
        known = {key_of(item) for item in top_levels()}
        focus_x_window("^World Picker")
        press("alt+a")
        wizard = new_window(known)
        if wizard is None:
            walk.fail("the world picker's Add… never opened the wizard")
        else:
            walk.check("new world wizard", wizard)
            press("Escape")

    server.hang_up.set()
    window = session_window()
    # The pane is there, hidden, from the start: only once it shows does it tell this ending.
    reason = pump(lambda: showing_text(window, "Disconnected"), WINDOW_PATIENCE_S)
    if not reason or not reason.startswith("Disconnected: ") or len(reason) <= 14:
        walk.fail("the disconnected pane does not give the reason: %r" % reason)
    focus_x_window("^walk")
    walk.check("session window, disconnected", window)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--report", required=True)
    arguments = parser.parse_args()

    server = Server()
    with tempfile.TemporaryDirectory() as home, \
            open(arguments.report, "w", encoding="utf-8") as report:
        app = start_app(arguments.app, home, "walk.world", WORLD.format(port=server.port))
        walk = Walk(report)
        try:
            walk_app(walk, server)
        finally:
            stop_app(app)
            server.close()
        report.write("verdict: %s\n" % ("pass" if not walk.failures else "fail"))
        for failure in walk.failures:
            report.write("  %s\n" % failure)
    if walk.failures:
        print("accessibility walk (report: %s):\n  %s" % (arguments.report,
                                                          "\n  ".join(walk.failures)),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
