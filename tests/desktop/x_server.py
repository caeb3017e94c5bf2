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
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        process = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", screen, "-nolisten", "tcp"],
                                   start_new_session=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and process.poll() is None:
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return process, f":{number}"
            time.sleep(0.05)
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait()
    raise RuntimeError("no X server could be started")
