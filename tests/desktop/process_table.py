"""The machine's process table, read from /proc."""

import os


def processes_with(marker):
    """The processes (pid, command line) whose environment holds marker as
    one of its entries ("NAME=value")."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                environment = f.read()
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:  # gone, or not ours to read
            continue
        if marker.encode() in environment.split(b"\0"):
            found.append((int(entry), command))
    return found
