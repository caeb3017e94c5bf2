#!/usr/bin/python3
"""Runs one test program on the X11 (xcb) platform inside a private session
(an X server of its own, a D-Bus session bus and the accessibility bus),
started before and stopped after it. Exits with the program's status.

Usage: in_private_session.py PROGRAM [ARGUMENTS...]"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from private_session import PrivateSession  # noqa: E402


def main():
    with PrivateSession() as session:
        program = session.start_program(sys.argv[1:], {"QT_QPA_PLATFORM": "xcb"})
        try:
            return program.wait(timeout=600)
        except subprocess.TimeoutExpired:
            print("the test program did not end within 600 s", flush=True)
            return 1


if __name__ == "__main__":
    sys.exit(main())
