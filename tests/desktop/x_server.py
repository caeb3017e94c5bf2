"""An X server of its own for a desktop test."""

import os
import signal
import subprocess
import time


def start_x_server(screen="1280x1024x24"):
    """An X server of its own on the first free display from :42 on (a
    display chosen by Xvfb itself may be one whose socket another server
    left behind). Returns the process and the display name."""
    for number in range(42, 60):
        # A display in use, or whose socket a server left behind.
        if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
            continue
        process = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"],
                                   start_new_session=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and process.poll() is None:
            # Ready once a client can talk to it (with -noreset, the server
            # does not start over when that client leaves).
            if os.path.exists(f"/tmp/.X11-unix/X{number}") and subprocess.run(
                    ["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=f":{number}"),
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
                return process, f":{number}"
            time.sleep(0.05)
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait()
    raise RuntimeError("no X server could be started")
