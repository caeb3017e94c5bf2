#!/usr/bin/python3
"""The battle and end windows open centred over the main window on a Wayland
desktop.

Starts a headless Wayland compositor of its own (weston, with Xwayland) in a
private runtime folder, runs the placement driver there as the game would
run on such a desktop (WAYLAND_DISPLAY and DISPLAY set, no platform asked
for), takes a screenshot through the compositor and lets the driver find both
windows in it. Then the same with Qt's Wayland platform forced, which only
shows (not checks) where the compositor alone puts those windows.

Usage: wayland_placement.py DRIVER"""

import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, exit_status  # noqa: E402


class Weston:
    def __init__(self, folder):
        self.folder = folder
        self.log = os.path.join(folder, "weston.log")
        self.process = None
        self.display = None

    def __enter__(self):
        # A test ended by SIGTERM (a time limit) still stops the compositor.
        signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(128 + signum))
        env = dict(os.environ, XDG_RUNTIME_DIR=self.folder)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
            env.pop(name, None)
        # --debug opens the screenshot protocol to clients.
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--xwayland",
             "--socket=orvanta-wayland", "--width=1280", "--height=1024", "--debug",
             f"--log={self.log}"],
            env=env, start_new_session=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            text = open(self.log).read() if os.path.exists(self.log) else ""
            found = re.search(r"xserver listening on display (:\d+)", text)
            if found and os.path.exists(os.path.join(self.folder, "orvanta-wayland")):
                self.display = found.group(1)
                time.sleep(0.5)  # the desktop shell starts right after
                return self
            if self.process.poll() is not None:
                break
            time.sleep(0.1)
        self.__exit__()
        raise RuntimeError("weston did not start:\n" + (open(self.log).read() if os.path.exists(self.log) else ""))

    def __exit__(self, *exc):
        if self.process and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        return False

    def environment(self, extra=None):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.folder, WAYLAND_DISPLAY="orvanta-wayland",
                   DISPLAY=self.display, XDG_SESSION_TYPE="wayland")
        env.pop("QT_QPA_PLATFORM", None)
        env.update(extra or {})
        return env

    def screenshot(self):
        before = set(glob.glob(os.path.join(self.folder, "wayland-screenshot-*.png")))
        subprocess.run(["weston-screenshooter"], cwd=self.folder, env=self.environment(),
                       check=True, timeout=30)
        after = set(glob.glob(os.path.join(self.folder, "wayland-screenshot-*.png"))) - before
        if not after:
            raise RuntimeError("weston-screenshooter wrote no picture")
        return after.pop()


def run_driver(weston, driver, extra_env, keep_as):
    process = subprocess.Popen([driver], env=weston.environment(extra_env), cwd=weston.folder,
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    lines = []
    shots = 0
    try:
        for line in process.stdout:
            line = line.strip()
            lines.append(line)
            print("driver:", line, flush=True)
            if line == "ready":
                shot = weston.screenshot()
                shots += 1
                if keep_as:
                    shutil.copy(shot, f"{keep_as}-{shots}.png")
                process.stdin.write(shot + "\n")
                process.stdin.flush()
        status = process.wait(timeout=60)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    return status, lines


def main():
    driver = os.path.abspath(sys.argv[1])
    keep = os.environ.get("ORVANTA_KEEP_SCREENSHOTS")  # a folder, to look at them by hand
    with tempfile.TemporaryDirectory(prefix="orvanta-wayland-") as folder:
        os.chmod(folder, 0o700)
        with Weston(folder) as weston:
            status, lines = run_driver(weston, driver, {},
                                       keep and os.path.join(keep, "wayland-session"))
            check("platform xcb" in lines, f"on a Wayland session with Xwayland the game runs on X11: {lines[:1]}")
            check("environment QT_QPA_PLATFORM=" in lines,
                  "the platform preference is not passed on to programs the game starts")
            check(any(line.startswith("main window at") for line in lines), "the main window is in the screenshot")
            check(any(line.startswith("battle window at") for line in lines), "the battle window is in the screenshot")
            check(any(line.startswith("end window at") for line in lines), "the end window is in the screenshot")
            check("battle centred, end centred" in lines and status == 0,
                  "the battle and end windows are centred over the main window")

            # For comparison only: Qt's own Wayland platform, where the
            # compositor places the battle window.
            status, lines = run_driver(weston, driver, {"QT_QPA_PLATFORM": "wayland"},
                                       keep and os.path.join(keep, "wayland-native"))
            print(f"native Wayland, for comparison: centred = {status == 0}", flush=True)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
