#!/usr/bin/python3
"""Nothing started on the game's behalf outlives it, with or without a D-Bus
session bus. Without one, D-Bus's autolaunch (dbus-launch, from dbus-x11)
would start a session bus for the first client that asks, bound to the X
display, and leave it running after the game: the game's accessibility
bridge and desktop theme ask, and so does the desktop's opener, xdg-open,
which the game runs for its two links (it asks the session bus whether a
GNOME session runs).

Starts an X server of its own and runs the game there twice, with its
accessibility bridge on: once with no session bus named and an empty
runtime folder (no user bus socket), once with a session bus of the test's
own. Each time it presses both links (the help page and the home page) with
the pointer, waits until the opener has opened both, with a browser of the
test's own that notes the address it is given, ends the game, and then looks
through the process table for any process that carries that run's runtime
folder in its environment: the game's children and anything they started.

Usage: no_session_bus.py GAME_PROGRAM"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, exit_status  # noqa: E402
from process_table import processes_with  # noqa: E402
from x_server import start_x_server  # noqa: E402

# The links as laid out in the main window, in pixels from its top left
# corner: the home page's picture (488, 0, 76 x 18) and the help page's
# (576, 0, 54 x 18).
HOME_LINK = (526, 9)
HELP_LINK = (603, 9)
HOME_PAGE_PREFIXES = ("https://", "http://")

# A session bus that starts no services: nothing but the test's own clients.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def game_window(display, timeout=30):
    """The game's main window's X id, once it is shown."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Orvanta$"],
                                env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
        if result.stdout.strip():
            return result.stdout.split()[0]
        time.sleep(0.1)
    return None


def click(display, window, point):
    subprocess.run(["xdotool", "mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1"],
                   env=dict(os.environ, DISPLAY=display), check=True)


def opened_addresses(record, count, timeout=20):
    """The addresses the test's browser was given, once there are count of
    them or the time is up."""
    deadline = time.monotonic() + timeout
    lines = []
    while time.monotonic() < deadline:
        if os.path.exists(record):
            with open(record, encoding="utf-8") as f:
                lines = f.read().splitlines()
            if len(lines) >= count:
                break
        time.sleep(0.1)
    return lines


def start_session_bus(folder):
    """A session bus of the test's own, its environment free of any run's
    marker; returns the process and its address."""
    config = os.path.join(folder, "bus.conf")
    with open(config, "w", encoding="utf-8") as f:
        f.write(BUS_CONFIG.format(folder=folder))
    read_end, write_end = os.pipe()
    bus = subprocess.Popen(["dbus-daemon", f"--config-file={config}", "--nofork", f"--print-address={write_end}"],
                           pass_fds=(write_end,), start_new_session=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end, "rb") as pipe:
        address = pipe.readline().decode().strip()
    return bus, address


def run_game(game, display, bus_address, what):
    """Runs the game, presses both links, ends it; returns what it left
    running, as (pid, command line)."""
    with tempfile.TemporaryDirectory(prefix="orvanta-links-") as folder:
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        marker = f"XDG_RUNTIME_DIR={runtime}"
        # The browser that xdg-open runs: it notes the address and ends.
        record = os.path.join(folder, "opened")
        browser = os.path.join(folder, "browser")
        with open(browser, "w", encoding="utf-8") as f:
            f.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{record}'\n")
        os.chmod(browser, 0o755)
        # Folders of its own for xdg-open's look-up of the default program,
        # which finds none there and falls back on BROWSER.
        data, config = os.path.join(folder, "data"), os.path.join(folder, "config")
        os.mkdir(data)
        os.mkdir(config)
        workdir = os.path.join(folder, "work")
        os.mkdir(workdir)
        with open(os.path.join(workdir, "ravohelp.htm"), "w", encoding="utf-8") as f:
            f.write("<html></html>\n")

        env = {name: value for name, value in os.environ.items()
               if name not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY",
                               "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                               "GNOME_DESKTOP_SESSION_ID")}
        env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", BROWSER=browser,
                   XDG_DATA_HOME=data, XDG_DATA_DIRS=data, XDG_CONFIG_HOME=config, XDG_CONFIG_DIRS=config)
        if bus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = bus_address
        game_process = subprocess.Popen([game], env=env, cwd=workdir, start_new_session=True)
        window = game_window(display)
        if check(window is not None, f"{what}: the game's window is shown"):
            click(display, window, HELP_LINK)
            click(display, window, HOME_LINK)
            # The two openers run side by side: either may come first.
            opened = sorted(opened_addresses(record, 2), key=lambda address: address.startswith("/"))
            check(len(opened) == 2 and opened[0].startswith(HOME_PAGE_PREFIXES)
                  and opened[1] == os.path.join(workdir, "ravohelp.htm"),
                  f"{what}: the help page and the home page are opened: {opened}")
        time.sleep(1)  # the opener has ended by now, and whatever it started has started
        check(game_process.poll() is None,
              f"{what}: the game runs (display {display}, exit {game_process.poll()})")
        game_process.terminate()
        game_process.wait(timeout=20)
        time.sleep(1)
        left = [(pid, command) for pid, command in processes_with(marker) if pid != os.getpid()]
        check(not left, f"{what}: no process of the game's is left after it ended: {left}")
        return left


def main():
    game = os.path.abspath(sys.argv[1])
    check(shutil.which("dbus-launch") is not None,
          "dbus-launch (dbus-x11) is installed, so that autolaunch could happen at all")
    check(shutil.which("xdg-open") is not None, "xdg-open is installed, so that the links are opened by it")
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(128 + signum))
    xvfb, display = start_x_server()
    bus_folder = tempfile.mkdtemp(prefix="orvanta-bus-")
    bus = None
    left = []
    try:
        left += run_game(game, display, None, "without a session bus")
        bus, address = start_session_bus(bus_folder)
        left += run_game(game, display, address, "with a session bus")
    finally:
        # Whatever was left is ended here, by its process id.
        for pid, _ in left:
            try:
                os.kill(pid, signal.SIGKILL)  # dbus-launch does not end on SIGTERM
            except ProcessLookupError:
                pass
        if bus is not None:
            os.killpg(bus.pid, signal.SIGTERM)
            bus.wait(timeout=10)
        os.killpg(xvfb.pid, signal.SIGTERM)
        xvfb.wait(timeout=10)
        shutil.rmtree(bus_folder, ignore_errors=True)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
