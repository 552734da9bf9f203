#!/usr/bin/python3
"""The window as a screen reader meets it, through the real accessibility bus.

Run inside a private D-Bus session and an X server (CTest starts it under
dbus-run-session and an X server of its own). It starts the accessibility bus, starts the
program in a fresh working directory, walks the tree the program exports and
checks names, roles and states; then it drives the Wi-Fi page the way a screen
reader user does (focus a box, set its text, press SAVE), hears SAVED and reads
the saved row from settings.db; last it picks the device simulator in the port
list with the keyboard (passing other ports, which stay closed), presses
CONFIGURE, hears the status texts change, scrolls the replies by keys and
leaves the debug page by Escape. Pages are left by the back arrow, Escape
and Alt+Left.

    atspi_test.py PROGRAM SIMULATOR

Qt exports its tree only when the desktop asks for accessibility; the test
session has no desktop, so it sets Qt's own switch QT_LINUX_ACCESSIBILITY_ALWAYS_ON
for the program.
"""

import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
APP_NAME = "Kelvaron Config"
WAIT = float(os.environ.get("KELVARON_ATSPI_WAIT", "20"))  # seconds, per step

try:
    import pyatspi
    from gi.repository import GLib
except ImportError as error:
    sys.exit(f"FAIL: python3-pyatspi is missing ({error}); tools/install-deps test installs it")

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, probe, timeout=WAIT):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump()
        try:
            found = probe()
        except Exception:  # the tree changes under the walk; try again
            found = None
        if found:
            return found
        time.sleep(0.1)
    sys.exit(f"FAIL: {what} not seen within {timeout:.0f} s")


def states(obj):
    return obj.getState()


def showing(obj):
    return states(obj).contains(pyatspi.STATE_SHOWING)


def walk(obj):
    """Every object below obj that is on screen (hidden pages left out)."""
    for child in obj:
        if child is None or not showing(child):
            continue
        yield child
        yield from walk(child)


def find(root, name, role=None):
    for obj in walk(root):
        if obj.name == name and (role is None or obj.getRole() == role):
            return obj
    return None


def press(obj):
    action = obj.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    for wanted in ("press", "click", "toggle"):
        if wanted in names:
            return action.doAction(names.index(wanted))
    raise AssertionError(f"{obj.name}: no press action among {names}")


def labels_of(obj):
    """The names of the objects that label obj (its labelled-by relation)."""
    names = []
    for relation in obj.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                target = relation.getTarget(i)
                if target is not None and target.name:
                    names.append(target.name)
    return names


def value_of(obj):
    """What a list or number box holds: Qt names a list by its current item on Linux."""
    if obj.getRole() == pyatspi.ROLE_SPIN_BUTTON:
        return str(int(obj.queryValue().currentValue))
    return obj.name


def spoken(obj):
    """A list or number box as a screen reader says it: its label, then what it holds."""
    return ", ".join(labels_of(obj) + [value_of(obj)])


def check_lists_named(root, where):
    """No list or number box is said by its value alone: each has a label that is not its value."""
    for obj in walk(root):
        if obj.getRole() not in (pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON):
            continue
        labels = labels_of(obj)
        check(labels and value_of(obj) not in labels,
              f"{where}: the {obj.getRoleName()} '{obj.name}' is said with its label: '{spoken(obj)}'")


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == APP_NAME:
            return app
    return None


def check_home(app):
    expected = [
        ("Wi-Fi settings", pyatspi.ROLE_PUSH_BUTTON, None),
        ("RS232 settings", pyatspi.ROLE_PUSH_BUTTON, None),
        ("Route destination: Wi-Fi", pyatspi.ROLE_CHECK_BOX, True),
        ("Route destination: LoRa", pyatspi.ROLE_CHECK_BOX, False),
        ("Route destination: Ethernet out", pyatspi.ROLE_CHECK_BOX, False),
        ("Route source: RS232", pyatspi.ROLE_CHECK_BOX, True),
        ("Route source: Ethernet in", pyatspi.ROLE_CHECK_BOX, False),
        ("Serial port", pyatspi.ROLE_COMBO_BOX, None),
        ("Refresh the port list", pyatspi.ROLE_PUSH_BUTTON, None),
        ("Configure the device", pyatspi.ROLE_PUSH_BUTTON, None),
        ("Close", pyatspi.ROLE_PUSH_BUTTON, None),
        ("NOT CONNECTED", pyatspi.ROLE_STATUS_BAR, None),
    ]
    for name, role, checked in expected:
        obj = find(app, name, role)
        if not check(obj is not None, f"home page: '{name}' as {pyatspi.Role(role)}"):
            continue
        if checked is not None:
            check(states(obj).contains(pyatspi.STATE_CHECKED) == checked,
                  f"'{name}' {'checked' if checked else 'not checked'}")
    nameless = [obj.getRoleName() for obj in walk(app)
                if states(obj).contains(pyatspi.STATE_FOCUSABLE) and not obj.name]
    check(not nameless, f"every control that takes the focus has a name (nameless: {nameless})")


def check_every_page(app):
    """Every page opens from its tile, names every control that takes the focus, and goes back:
    by its back arrow, by Escape or by Alt+Left, as a keyboard user does."""
    pages = ["Ethernet out settings", "Wi-Fi settings", "LoRa settings", "RS232 settings", "Ethernet in settings"]
    ways_back = ["Back", "Escape", "alt+Left"]
    for number, name in enumerate(pages + ["Debug: the device's replies"]):
        press(find(app, name, pyatspi.ROLE_PUSH_BUTTON))
        title = "Debug" if name.startswith("Debug") else name
        page = wait_for(f"the page '{title}'", lambda: find(app, title, pyatspi.ROLE_FILLER))
        nameless = [obj.getRoleName() for obj in walk(page)
                    if states(obj).contains(pyatspi.STATE_FOCUSABLE) and not obj.name]
        check(not nameless, f"{title}: every control that takes the focus has a name (nameless: {nameless})")
        check_lists_named(page, title)
        if title == "RS232 settings":
            said = sorted(spoken(obj) for obj in walk(page)
                          if obj.getRole() in (pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON))
            check(said == ["Baud rate, 9600", "Data bits, 8", "Parity, NONE", "Stop bits, 1"],
                  f"RS232 settings: the lists and the number box as a screen reader says them: {said}")
        way = ways_back[number % len(ways_back)]
        if way == "Back":
            press(find(page, "Back", pyatspi.ROLE_PUSH_BUTTON))
        else:
            give_the_window_the_keyboard()
            subprocess.run(["xdotool", "key", way], check=True, timeout=WAIT)
        wait_for(f"the home page again after {way} on '{title}'", lambda: find(app, "Home"))
        check(True, f"{title}: {way} goes back to the home page")


def drive_wifi_page(app, workdir, status):
    press(find(app, "Wi-Fi settings", pyatspi.ROLE_PUSH_BUTTON))
    page = wait_for("the Wi-Fi page", lambda: find(app, "Wi-Fi settings", pyatspi.ROLE_FILLER))
    ip = find(page, "IP address", pyatspi.ROLE_TEXT)
    passcode = find(page, "Passcode")
    port = find(page, "Port", pyatspi.ROLE_TEXT)
    save = find(page, "Save", pyatspi.ROLE_PUSH_BUTTON)
    check(ip is not None, "Wi-Fi page: 'IP address' as text")
    check(passcode is not None and passcode.getRole() == pyatspi.ROLE_PASSWORD_TEXT,
          "Wi-Fi page: 'Passcode' as password text")
    check(port is not None, "Wi-Fi page: 'Port' as text")
    check(find(page, "DHCP") is not None, "Wi-Fi page: 'DHCP' switch")
    check(save is not None, "Wi-Fi page: 'Save' as push button")
    if None in (ip, port, save):
        return

    ip.queryComponent().grabFocus()
    wait_for("the focus in 'IP address'", lambda: states(ip).contains(pyatspi.STATE_FOCUSED))
    ip.queryEditableText().setTextContents("10.1.2.300")
    port.queryComponent().grabFocus()  # leaving the box flags the value
    wait_for("the focus in 'Port'", lambda: states(port).contains(pyatspi.STATE_FOCUSED))
    port.queryEditableText().setTextContents("8080")
    warned = wait_for("the warning on 'IP address'", lambda: ip.description)
    check("IPv4" in warned, f"a wrong address is described as such: '{warned}'")
    press(save)
    status.wait_for("SAVED")

    def saved_row():
        try:
            with sqlite3.connect(f"file:{workdir}/settings.db?mode=ro", uri=True) as db:
                return db.execute("SELECT ip_address, port FROM wifi_config WHERE id = 1").fetchone()
        except sqlite3.Error:
            return None

    row = wait_for("the saved Wi-Fi row", saved_row)
    check(row == ("10.1.2.300", 8080), f"SAVE stored what was set through the bus: {row}")


class StatusEvents:
    """The changes of the status texts as a screen reader hears them: a status
    bar's new name, or a status bar coming into view."""

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(self.on_event, "object:property-change:accessible-name",
                                               "object:state-changed:showing")

    def on_event(self, event):
        try:
            if event.source.getRole() != pyatspi.ROLE_STATUS_BAR:
                return
            if event.type.startswith("object:state-changed") and not event.detail1:
                return
            self.heard.append(event.source.name)
        except Exception:
            pass

    def wait_for(self, text):
        return wait_for(f"the status '{text}' announced", lambda: text in self.heard)


def give_the_window_the_keyboard():
    # No window manager here gives the window the keyboard: xdotool does,
    # as clicking the window would.
    subprocess.run(["xdotool", "search", "--sync", "--name", "^design$", "windowfocus", "--sync"],
                   check=True, timeout=WAIT, stdout=subprocess.DEVNULL)


def configure_with_the_simulator(app, status):
    ports = find(app, "Serial port", pyatspi.ROLE_COMBO_BOX)
    # The list takes no focus through the bus; Tab from the refresh button before it does.
    refresh = find(app, "Refresh the port list", pyatspi.ROLE_PUSH_BUTTON)
    refresh.queryComponent().grabFocus()
    wait_for("the focus on 'Refresh the port list'", lambda: states(refresh).contains(pyatspi.STATE_FOCUSED))
    # The pages' lists opened and closed popups since the window was given the
    # keyboard; the X server may have handed it back to the root window.
    give_the_window_the_keyboard()
    subprocess.run(["xdotool", "key", "Tab"], check=True, timeout=WAIT)
    wait_for("the focus in 'Serial port'", lambda: states(ports).contains(pyatspi.STATE_FOCUSED))
    # The simulators come last in the list. Home and Down on the way pass the
    # machine's own ports: only the port the choice rests on is opened.
    subprocess.run(["xdotool", "key", "Home", "Down", "End"], check=True, timeout=WAIT)
    status.wait_for("CONNECTED!")
    check(find(app, "CONNECTED!", pyatspi.ROLE_STATUS_BAR) is not None, "the port status says CONNECTED!")
    # A port chosen, Qt names the list by it: its label says what the list is.
    check(labels_of(ports) == ["Serial port"], f"the port list is said as '{spoken(ports)}'")
    press(find(app, "Configure the device", pyatspi.ROLE_PUSH_BUTTON))
    status.wait_for("CONFIGURED!")
    check("CONFIGURED!" in status.heard, "CONFIGURED! announced after CONFIGURE")
    press(find(app, "Debug: the device's replies", pyatspi.ROLE_PUSH_BUTTON))
    replies = wait_for("the device's replies", lambda: find(app, "Device replies", pyatspi.ROLE_TEXT))
    text = replies.queryText().getText(0, -1)
    check("SAVED" in text, f"the reply is on the debug page: {text!r}")
    opened = [line for line in text.splitlines() if line.startswith("\u25b8") and line.endswith(" opened")]
    check(len(opened) == 1 and "simulator-" in opened[0],
          f"one port opened, the one the keys rested on: {opened}")
    # The replies scroll by keys, though the box has no text cursor; they stay as they were.
    replies.queryComponent().grabFocus()
    wait_for("the focus in the replies", lambda: states(replies).contains(pyatspi.STATE_FOCUSED))
    give_the_window_the_keyboard()
    subprocess.run(["xdotool", "key", "ctrl+Home", "Next", "Prior", "ctrl+End"], check=True, timeout=WAIT)
    pump()
    check(replies.queryText().getText(0, -1) == text, "the scroll keys leave the replies as they were")
    give_the_window_the_keyboard()
    subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=WAIT)
    wait_for("the home page after Escape on the debug page", lambda: find(app, "Home"))


def main():
    program, simulator_program = sys.argv[1], sys.argv[2]
    if not shutil.which("xdotool"):
        sys.exit("FAIL: xdotool is missing; tools/install-deps test installs it")
    if not os.access(BUS_LAUNCHER, os.X_OK):
        sys.exit(f"FAIL: {BUS_LAUNCHER} is missing (Debian at-spi2-core); tools/install-deps test installs it")
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS") or not os.environ.get("DISPLAY"):
        sys.exit("FAIL: run under dbus-run-session and an X server, as CTest does")

    bus = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], stdout=subprocess.DEVNULL)
    workdir = tempfile.mkdtemp(prefix="kelvaron-atspi-")
    runtime = tempfile.mkdtemp(prefix="kelvaron-atspi-runtime-")  # 0700: where the simulator announces itself
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_RUNTIME_DIR=runtime)
    app_process = simulator = None
    try:
        wait_for("the accessibility bus", lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], capture_output=True).returncode == 0)
        simulator = subprocess.Popen([simulator_program], env=env, stdin=subprocess.PIPE,
                                     stdout=subprocess.DEVNULL)
        wait_for("the simulator's announcement", lambda: os.listdir(f"{runtime}/kelvaron/ports"))
        app_process = subprocess.Popen([program], cwd=workdir, env=env)
        app = wait_for(f"the application '{APP_NAME}' on the bus", application)
        wait_for("the home page", lambda: find(app, "Home"))
        give_the_window_the_keyboard()
        status = StatusEvents()
        check_home(app)
        check_every_page(app)
        drive_wifi_page(app, workdir, status)
        press(find(app, "Back", pyatspi.ROLE_PUSH_BUTTON))
        wait_for("the home page again", lambda: find(app, "Home"))
        configure_with_the_simulator(app, status)

        press(find(app, "Close", pyatspi.ROLE_PUSH_BUTTON))
        try:
            code = app_process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, f"Close ends the program with status 0 (status {code})")
    finally:
        for process in (app_process, simulator):
            if process and process.poll() is None:
                process.kill()
                process.wait()
        bus.terminate()
        bus.wait()
        shutil.rmtree(workdir, ignore_errors=True)
        shutil.rmtree(runtime, ignore_errors=True)

    if failures:
        sys.exit(f"FAIL: {len(failures)} check(s) failed")
    print("PASS")


if __name__ == "__main__":
    main()
