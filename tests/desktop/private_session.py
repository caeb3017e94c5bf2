"""A private desktop session for a test: an X server (Xvfb), a D-Bus session
bus and the accessibility bus of at-spi2-core, each started here and stopped
again when the session closes, whatever state the test ends in.

Use it as a context manager; inside it, os.environ points at the private X
display and session bus, so programs started from the test (and pyatspi,
imported afterwards) use them and nothing of the machine's own desktop."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def _exit_on_sigterm(signum, frame):
    raise SystemExit(128 + signum)


class PrivateSession:
    def __init__(self, screen="1280x1024x24"):
        self.screen = screen
        self.processes = []
        self.saved_environment = None
        self.runtime_dir = None

    def __enter__(self):
        # A test ended by SIGTERM (a time limit) still stops what it started.
        signal.signal(signal.SIGTERM, _exit_on_sigterm)
        self.saved_environment = dict(os.environ)
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        # Each helper runs in a process group of its own, together with what
        # it started (the accessibility bus's own dbus-daemon and registry).
        for process in reversed(self.processes):
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        self.processes.clear()
        if self.saved_environment is not None:
            os.environ.clear()
            os.environ.update(self.saved_environment)
        if self.runtime_dir:
            shutil.rmtree(self.runtime_dir, ignore_errors=True)
        return False

    def _spawn(self, arguments, **options):
        process = subprocess.Popen(arguments, start_new_session=True, **options)
        self.processes.append(process)
        return process

    def _read_line(self, fd, what, timeout=20):
        deadline = time.monotonic() + timeout
        data = b""
        while not data.endswith(b"\n"):
            if time.monotonic() > deadline:
                raise RuntimeError(f"{what} did not start")
            chunk = os.read(fd, 256)
            if not chunk:
                raise RuntimeError(f"{what} ended before it started")
            data += chunk
        return data.decode().strip()

    def _start(self):
        self.runtime_dir = tempfile.mkdtemp(prefix="orvanta-session-")
        os.chmod(self.runtime_dir, 0o700)
        os.environ["XDG_RUNTIME_DIR"] = self.runtime_dir
        for name in ("WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"):
            os.environ.pop(name, None)

        # X server: it writes its display number to the pipe once it listens.
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
                     "-nolisten", "tcp"], pass_fds=(write_end,),
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        display = self._read_line(read_end, "Xvfb")
        os.close(read_end)
        os.environ["DISPLAY"] = ":" + display

        # Session bus.
        read_end, write_end = os.pipe()
        self._spawn(["dbus-daemon", "--session", "--nofork", f"--print-address={write_end}"],
                    pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self._read_line(read_end, "dbus-daemon")
        os.close(read_end)

        # Accessibility bus: the launcher starts its own bus, registers it on
        # the session bus as org.a11y.Bus and starts the registry on it.
        self._spawn([AT_SPI_BUS_LAUNCHER, "--launch-immediately"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._wait_for_bus_name("org.a11y.Bus")

    def _wait_for_bus_name(self, name, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            result = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                capture_output=True, text=True)
            if "boolean true" in result.stdout:
                return
            time.sleep(0.05)
        raise RuntimeError(f"{name} did not appear on the session bus")

    def start_program(self, arguments, environment=None, **options):
        """Starts a program in the session; it is ended with the session."""
        env = dict(os.environ)
        env.update(environment or {})
        return self._spawn(arguments, env=env, **options)

    def stop_program(self, process):
        """Ends a program started in the session (and what it started)."""
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        if process in self.processes:
            self.processes.remove(process)
