# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The window as a screen reader meets it, through the real accessibility bus.

Starts a local amarel-relay, a headless partner (Bo) and the amarel window (Ada) under X, then
walks the window's accessibility tree on every screen and sheet, failing on any control a
screen reader could not name; onboarding, talking (through the talk button's accessible
action) and a note are driven by real X key events alone (xdotool). Announcements are heard
as AT-SPI events. Every wait polls for the expected state with a deadline.

    a11y_walk.py AMAREL AMAREL_RELAY   (inside X, a private session bus and a sound server)
"""

import os
import re
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

DEADLINE = 20.0
INTERACTIVE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_SWITCH if hasattr(pyatspi, "ROLE_SWITCH") else pyatspi.ROLE_TOGGLE_BUTTON,
}
NAMELESS_ROLES = {pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_INVALID}

failures = []
visited = []
heard = []
processes = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_until(what, check, deadline=DEADLINE):
    """Polls `check` (pumping AT-SPI events) until it gives a true value; fails the test after
    the deadline."""
    end = time.monotonic() + deadline
    while True:
        pump()
        try:
            value = check()
        except Exception:  # the tree changes under the walk: try again
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


# The tree ------------------------------------------------------------------------------------

def children(acc):
    try:
        return [acc.getChildAtIndex(i) for i in range(acc.childCount)]
    except Exception:
        return []


def walk(acc, depth=0):
    if acc is None or depth > 60:
        return
    yield acc
    for child in children(acc):
        yield from walk(child, depth + 1)


def states(acc):
    return acc.getState()


def showing(acc):
    return states(acc).contains(pyatspi.STATE_SHOWING)


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.name == "amarel":
            return app
    return None


def find(app, role=None, name=None, pattern=None):
    """The first showing object of that role whose name is `name` or matches `pattern`."""
    for acc in walk(app):
        if role is not None and acc.getRole() != role:
            continue
        if name is not None and acc.name != name:
            continue
        if pattern is not None and not re.search(pattern, acc.name or ""):
            continue
        if showing(acc):
            return acc
    return None


def focused(app):
    """The innermost focused object (focus scopes around it say focused too)."""
    found = None
    for acc in walk(app):
        if states(acc).contains(pyatspi.STATE_FOCUSED):
            found = acc
    return found


def dump(acc, depth=0):
    for child in [acc] if depth == 0 else []:
        pass
    state = states(acc)
    flags = [n for n, s in (("showing", pyatspi.STATE_SHOWING), ("focusable", pyatspi.STATE_FOCUSABLE),
                            ("focused", pyatspi.STATE_FOCUSED)) if state.contains(s)]
    print("  " * depth + "%s %r %s" % (acc.getRoleName(), acc.name, flags), flush=True)
    for child in children(acc):
        dump(child, depth + 1)


def describe(acc):
    return "%s %r" % (acc.getRoleName(), acc.name)


def check_screen(app, screen):
    """Every showing control has a role and a name; a focusable object has a role."""
    count = 0
    for acc in walk(app):
        if not showing(acc):
            continue
        role = acc.getRole()
        state = states(acc)
        path = describe(acc)
        if role in NAMELESS_ROLES and state.contains(pyatspi.STATE_FOCUSABLE):
            fail("%s: a focusable object without a role (%s)" % (screen, path))
        if role in INTERACTIVE:
            count += 1
            if not (acc.name or "").strip():
                parent = acc.parent
                fail("%s: a %s without a name (in %s, beside %s)" %
                     (screen, acc.getRoleName(), describe(parent) if parent else "?",
                      [describe(c) for c in children(parent)] if parent else []))
    if count == 0:
        fail("%s: no control at all" % screen)
    visited.append(screen)
    print("visited %s: %d controls" % (screen, count), flush=True)


# Keys and actions ----------------------------------------------------------------------------

def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)


def tab_to(app, what, matches, limit=60):
    """Tab until the focused object is the wanted one: the Tab order reaches it."""
    for _ in range(limit):
        now = focused(app)
        if now is not None and matches(now):
            return now
        before = describe(now) if now is not None else None
        keys("Tab")
        try:
            wait_until("the focus to move",
                       lambda: focused(app) is not None and describe(focused(app)) != before,
                       deadline=3)
        except AssertionError:
            pass  # the same object again (a one-control screen): the loop gives up in time
    raise AssertionError("Tab never reached " + what)


def do_action(acc, name):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            return action.doAction(i)
    raise AssertionError("%s has no %r action" % (describe(acc), name))


# Announcements ---------------------------------------------------------------------------------

def on_event(event):
    try:
        if event.source.getRole() == pyatspi.ROLE_ALERT and event.source.name:
            heard.append(event.source.name)
    except Exception:
        pass


def heard_text(pattern):
    return lambda: any(re.search(pattern, text) for text in heard)


# Processes ------------------------------------------------------------------------------------

def start(args, log, env=None):
    out = open(log, "w")
    process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=out, stderr=subprocess.STDOUT,
                               env=env, text=True)
    processes.append(process)
    return process


def log_line(path, pattern):
    def check():
        with open(path) as f:
            for line in f:
                found = re.search(pattern, line)
                if found:
                    return found
        return None
    return check


def main():
    amarel, relay_path = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="a11y-walk-")
    relay_log = os.path.join(work, "relay.log")
    start([relay_path, "--host", "127.0.0.1", "--port", "0", "--db",
           os.path.join(work, "relay.sqlite")], relay_log)
    address = wait_until("the relay", log_line(relay_log, r"listening on (\S+)")).group(1)

    # Bo: headless, on no session bus (a second amarel on this bus would hand over to Ada's).
    bo_env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/bus")
    bo_log = os.path.join(work, "bo.log")
    bo = start([amarel, "--headless", "--profile", os.path.join(work, "bo"), "--server", address,
                "--name", "Bo", "--create"], bo_log, env=bo_env)
    code = wait_until("Bo's code", log_line(bo_log, r"^code: (\S+)")).group(1)

    # An unlocked keyring on this bus, as a logged-in desktop has: the pairing secret is kept
    # without a password prompt that no one here could answer.
    keyring_home = os.path.join(work, "home")
    os.makedirs(keyring_home)
    keyring = subprocess.Popen(["gnome-keyring-daemon", "--foreground", "--unlock",
                                "--components=secrets"], stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, text=True,
                               env=dict(os.environ, HOME=keyring_home,
                                        XDG_DATA_HOME=os.path.join(keyring_home, "data")))
    processes.append(keyring)
    keyring.stdin.write("walk-password")
    keyring.stdin.close()
    wait_until("the keyring", lambda: subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
         "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
         "string:org.freedesktop.secrets"], capture_output=True, text=True).stdout.find("true") >= 0)
    ada_env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   QT_ACCESSIBILITY="1")
    start([amarel, "--profile", os.path.join(work, "ada"), "--server", address],
          os.path.join(work, "ada.log"), env=ada_env)

    pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-name")
    app = wait_until("the window on the accessibility bus", find_app, deadline=40)
    window = wait_until("the window", lambda: find(app, role=pyatspi.ROLE_FRAME))
    subprocess.run(["xdotool", "search", "--sync", "--name", "^Amarel$", "windowfocus", "--sync"],
                   check=True, timeout=DEADLINE)
    wait_until("the window's focus", lambda: states(window).contains(pyatspi.STATE_ACTIVE))
    if os.environ.get("A11Y_DUMP"):
        dump(app)

    # Onboarding, from the keyboard alone.
    check_screen(app, "onboarding: name")
    name_field = tab_to(app, "the name field",
                        lambda a: a.getRole() == pyatspi.ROLE_TEXT and a.name == "Your name")
    type_text("Ada")
    wait_until("the typed name", lambda: "Ada" in name_field.queryText().getText(0, -1))
    tab_to(app, "the create button",
           lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and re.search("Create", a.name))
    keys("Return")
    code_text = wait_until("the share step", lambda: find(app, name="Your pairing code"))
    if not re.search(r"^[A-Z0-9]{4}[ -]?[A-Z0-9]{4}$", code_text.description or ""):
        fail("the pairing code is not read: %r" % code_text.description)
    check_screen(app, "onboarding: share")
    tab_to(app, "the back button",
           lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "Back")
    keys("Return")
    wait_until("the name step again",
               lambda: find(app, role=pyatspi.ROLE_PUSH_BUTTON, name="I have a code"))
    tab_to(app, "the have-a-code button",
           lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "I have a code")
    keys("space")
    join_field = wait_until("the join step's field", lambda: find(app, role=pyatspi.ROLE_ENTRY)
                            or find(app, role=pyatspi.ROLE_TEXT))
    check_screen(app, "onboarding: join")
    tab_to(app, "the code field", lambda a: a.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT))
    type_text(code)
    keys("Return")
    talk = wait_until("the walkie screen",
                      lambda: find(app, role=pyatspi.ROLE_PUSH_BUTTON, name="Hold to talk"))
    wait_until("Bo connected", log_line(bo_log, r"^link: connected"))
    check_screen(app, "main: walkie")

    # Talk through the accessible action: one press starts, the next stops.
    do_action(talk, "Press")
    wait_until("the talk button pressed", lambda: states(talk).contains(pyatspi.STATE_PRESSED))
    wait_until("Bo hearing Ada", log_line(bo_log, r"^partner-talking: true"))
    do_action(talk, "Press")
    wait_until("the talk button released",
               lambda: not states(talk).contains(pyatspi.STATE_PRESSED))
    wait_until("Bo no longer hearing Ada", log_line(bo_log, r"^partner-talking: false"))

    # The lock chip reads as a toggle with its state (Qt 6.4 calls a checkable button a check
    # box on this bus).
    lock = find(app, name="Lock")
    if lock is None or lock.getRole() not in (pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON) \
            or states(lock).contains(pyatspi.STATE_CHECKED):
        fail("the lock chip does not read as an unchecked toggle: %s" %
             (describe(lock) if lock else "missing"))

    # The partner talks: announced.
    bo.stdin.write("press\n")
    bo.stdin.flush()
    wait_until("the announcement that Bo talks", heard_text(r"Bo is talking"))
    bo.stdin.write("release\n")
    bo.stdin.flush()
    wait_until("the announcement that Bo stopped", heard_text(r"Bo stopped talking"))

    # A note from the keyboard alone: Tab to Notes, Enter, type, Enter; Escape closes.
    tab_to(app, "the notes button",
           lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name.startswith("Notes"))
    keys("Return")
    wait_until("the notes sheet", lambda: find(app, name="Notes", role=pyatspi.ROLE_HEADING))
    check_screen(app, "notes")
    wait_until("the note field's focus",
               lambda: focused(app) is not None
               and focused(app).getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT))
    type_text("hello from the keys")
    keys("Return")
    wait_until("Bo getting the note", log_line(bo_log, r"from-partner hello from the keys"))
    wait_until("the note read with its author, time and state",
               lambda: find(app, role=pyatspi.ROLE_LIST_ITEM,
                            pattern=r"^Ada, \d{1,2}:\d\d.*, (delivered|saved for later|sending): "
                                    r"hello from the keys$"))
    keys("Escape")
    wait_until("the notes sheet closed",
               lambda: find(app, name="Notes", role=pyatspi.ROLE_HEADING) is None)

    # A note arrives: announced with its author.
    bo.stdin.write("note hi Ada\n")
    bo.stdin.flush()
    wait_until("the announcement of Bo's note", heard_text(r"New note: Bo, .*hi Ada"))

    # The touch sheet: the pad from the keyboard.
    tab_to(app, "the touch button",
           lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name.startswith("Touch"))
    keys("Return")
    pad = wait_until("the touch pad", lambda: find(app, role=pyatspi.ROLE_SLIDER))
    check_screen(app, "touch")
    tab_to(app, "the touch pad", lambda a: a.getRole() == pyatspi.ROLE_SLIDER)
    keys("Return", "Up")
    wait_until("the pad's strength", lambda: "Strength 68 %" in (pad.description or ""))
    wait_until("Bo feeling the touch", log_line(bo_log, r"^incoming-touch: 0\.[1-9]"))
    keys("Return")
    wait_until("the pad lifted", lambda: "Arrow keys" in (pad.description or ""))
    keys("Escape")
    wait_until("the touch sheet closed", lambda: find(app, role=pyatspi.ROLE_SLIDER) is None)

    # Settings (Ctrl+,) and the unpair dialog.
    keys("ctrl+comma")
    wait_until("the settings sheet", lambda: find(app, role=pyatspi.ROLE_HEADING, name="Settings"))
    check_screen(app, "settings")
    keys("Escape")
    wait_until("the settings closed",
               lambda: find(app, role=pyatspi.ROLE_HEADING, name="Settings") is None)

    # Together: the mode segment from the keyboard.
    tab_to(app, "the together segment",
           lambda a: a.getRole() in (pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_PUSH_BUTTON)
           and a.name == "Together")
    keys("Return")
    wait_until("the together screen",
               lambda: find(app, name="Black screen") is not None
               and find(app, role=pyatspi.ROLE_PUSH_BUTTON, name="Hold to talk") is None)
    check_screen(app, "main: together")

    print("heard: %s" % heard, flush=True)
    print("screens visited: %s" % ", ".join(visited), flush=True)
    expected = ["onboarding: name", "onboarding: share", "onboarding: join", "main: walkie",
                "notes", "touch", "settings", "main: together"]
    if visited != expected:
        fail("screens visited %s, expected %s" % (visited, expected))


if __name__ == "__main__":
    status = 0
    try:
        main()
    except AssertionError as error:
        fail(str(error))
        shown = find_app()
        if shown is not None:
            print("the window's tree at the failure:", flush=True)
            dump(shown)
    finally:
        for process in processes:
            if process.stdin and not process.stdin.closed:
                process.stdin.close()
            process.terminate()
        for process in processes:
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
    if failures:
        print("%d failure(s)" % len(failures), flush=True)
        sys.exit(1)
    print("PASS", flush=True)
