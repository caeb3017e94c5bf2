#!/usr/bin/python3
"""Nothing started on the game's behalf outlives it, also without a D-Bus
session bus: D-Bus's autolaunch (dbus-launch, from dbus-x11) would start a
session bus for the first client that asks, bound to the X display, and
leave it running after the game.

Starts an X server of its own, runs the game there with its accessibility
bridge on, no session bus named and an empty runtime folder (no user bus
socket), lets it show its window, ends it, and then looks through the
process table for any process that carries that runtime folder in its
environment: the game's children and anything they started.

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


def window_mapped(display, name, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                                env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
        if result.stdout.strip():
            return True
        time.sleep(0.1)
    return False


def main():
    game = os.path.abspath(sys.argv[1])
    check(shutil.which("dbus-launch") is not None,
          "dbus-launch (dbus-x11) is installed, so that autolaunch could happen at all")
    runtime = tempfile.mkdtemp(prefix="orvanta-nobus-")
    os.chmod(runtime, 0o700)
    marker = f"XDG_RUNTIME_DIR={runtime}"
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(128 + signum))
    xvfb, display = start_x_server()
    left = []
    try:
        env = {name: value for name, value in os.environ.items()
               if name not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY")}
        env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        with tempfile.TemporaryDirectory() as workdir:
            game_process = subprocess.Popen([game], env=env, cwd=workdir, start_new_session=True)
            check(window_mapped(display, "Orvanta"), "the game's window is shown")
            time.sleep(2)  # the accessibility bridge and the theme have asked for their buses by now
            check(game_process.poll() is None,
                  f"the game runs without a session bus (display {display}, exit {game_process.poll()})")
            game_process.terminate()
            game_process.wait(timeout=20)
            time.sleep(1)
            left = [(pid, command) for pid, command in processes_with(marker) if pid != os.getpid()]
            check(not left, f"no process of the game's is left after it ended: {left}")
    finally:
        # Whatever was left is ended here, by its process id.
        for pid, _ in left:
            try:
                os.kill(pid, signal.SIGKILL)  # dbus-launch does not end on SIGTERM
            except ProcessLookupError:
                pass
        os.killpg(xvfb.pid, signal.SIGTERM)
        xvfb.wait(timeout=10)
        shutil.rmtree(runtime, ignore_errors=True)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
