"""The game's windows as the accessibility bus shows them, read to know
where a game stands (whose turn it is, which box or battle is open, who holds
which castle), independently of what a screen reader says about them.

Import it only inside a private session: pyatspi connects to the session's
accessibility bus when it is imported."""

import re
import time

import pyatspi

from accessible_tree import walk
from game_texts import COMMAND_NAMES, SEASONS


def _has(node, state):
    try:
        return node.getState().contains(state)
    except Exception:  # gone
        return False


class Castle:
    """A castle as the map shows it: its owner (the head's first two
    characters) and its troops."""

    def __init__(self, button):
        self.button = button
        self.name = button.name

    def owner_and_troops(self):
        owner, troops = self.button.description.split(" 兵 ")
        return owner, int(troops)


class GameOnTheBus:
    """One running game, found by its application name on the bus."""

    def __init__(self, castle_names, timeout=60):
        self.app = self._application("Orvanta", timeout)
        self.main = self._main_window(timeout)
        buttons = {node.name: node for node in self._all(self.main, "push button")}
        self.castles = {name: Castle(buttons[name]) for name in castle_names}
        self.commands = {name: buttons[name] for name in COMMAND_NAMES}
        labels = self._all(self.main, "label")
        # The turn caption asks for a house until the house is chosen.
        self.caption = next(node for node in labels if node.name == "大名を選んでください。")
        self.year = next(node for node in labels if re.fullmatch(r"\d+年", node.name or ""))
        self.season = next(node for node in labels if re.fullmatch(f"[{SEASONS}]", node.name or ""))

    @staticmethod
    def _application(name, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for app in pyatspi.Registry.getDesktop(0):
                try:
                    if app is not None and app.name == name:
                        return app
                except Exception:  # a program that has just ended
                    pass
            time.sleep(0.1)
        raise RuntimeError(f"{name} did not appear on the accessibility bus")

    def _main_window(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for window in self.windows():
                if window[1] == "Orvanta" and window[0] in ("frame", "window"):
                    return window[2]
            time.sleep(0.1)
        raise RuntimeError("the main window did not appear on the accessibility bus")

    @staticmethod
    def _all(root, role):
        return [node for node in walk(root) if node.getRoleName() == role]

    def windows(self):
        """The game's top-level windows as (role, name, object); empty once
        the game has ended."""
        found = []
        try:
            for index in range(self.app.childCount):
                window = self.app.getChildAtIndex(index)
                if window is not None:
                    found.append((window.getRoleName(), window.name, window))
        except Exception:  # the game has ended, or a window closed as it was read
            pass
        return found

    def open_box(self):
        """The open message box as (object, its text), or None."""
        for role, _, window in self.windows():
            if role == "alert":
                try:
                    texts = [node.name for node in self._all(window, "label") if node.name]
                except Exception:  # closed while it was read
                    continue
                return window, " ".join(texts)
        return None

    def battle_window(self):
        """The open battle window, or None."""
        return next((w for role, name, w in self.windows() if name == "合戦" and role in ("dialog", "alert")), None)

    def battle_names(self, window):
        """The battle window's names by their captions (攻撃側の城, 攻撃側,
        守備側の城, 守備側); empty if it closed while it was read."""
        names = {}
        try:
            for node in self._all(window, "label"):
                match = re.fullmatch(r"(攻撃側|守備側)(の城)? (.+)", node.name or "")
                if match:
                    names[match.group(1) + (match.group(2) or "")] = match.group(3)
        except Exception:
            return {}
        return names

    def end_window(self):
        """The open end window, or None."""
        return next((w for _, name, w in self.windows() if name == "終局"), None)

    def end_text(self, window):
        """The end window's result as it shows it, its lines separated by
        newlines (its pictures are images, not labels)."""
        return "\n".join(node.name for node in self._all(window, "label") if node.name)

    @staticmethod
    def none_on_the_bus():
        """Whether no game is on the bus (any more)."""
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.name == "Orvanta":
                    return False
            except Exception:  # a program that has just ended
                pass
        return True

    def is_active(self, window):
        return _has(window, pyatspi.STATE_ACTIVE)

    def players_turn(self):
        """Whether the player may act now: the commands are enabled."""
        return _has(self.commands["パス"], pyatspi.STATE_SENSITIVE)

    def focused_command(self):
        """The command button that has the focus, or None."""
        return next((name for name, node in self.commands.items() if _has(node, pyatspi.STATE_FOCUSED)), None)

    def focused_castle(self):
        return next((name for name, c in self.castles.items() if _has(c.button, pyatspi.STATE_FOCUSED)), None)

    def command_x(self, name):
        """The left edge of a command button on the screen."""
        return self.commands[name].queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x

    def turn_caption(self):
        return self.caption.name

    def year_and_season(self):
        return self.year.name, self.season.name
