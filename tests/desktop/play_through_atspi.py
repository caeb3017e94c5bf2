#!/usr/bin/python3
"""Plays the game as a screen reader user would, through a real
accessibility bus: the game runs in a private X and D-Bus session with its
AT-SPI bridge on, and this test sees and presses only what the bus offers.

It reads the main window's controls (names, roles, descriptions), chooses a
house by the Press action of its castle button, answers every message box by
pressing its OK button, presses a command on the player's turn and reads the
result, attacks a neighbour and reads the battle window's names and counts.
It counts the events that every battle window sends (showing changes
included) and prints them, with their least, median and greatest count.

Usage: play_through_atspi.py GAME_PROGRAM CASTLE_NAMES_PROGRAM
(the second prints the castle names, province 1 to 14, one a line)."""

import collections
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessible_tree import walk  # noqa: E402
from checks import check, exit_status  # noqa: E402
from private_session import PrivateSession  # noqa: E402


def castle_names():
    """The castle names, province 1 to 14, as the rules' table has them."""
    printed = subprocess.run([sys.argv[2]], check=True, capture_output=True, text=True)
    return printed.stdout.splitlines()


CASTLES = castle_names()
OPENING_OWNERS = ["明智", "織田", "徳川", "柴田", "北条", "上杉", "佐竹", "伊達",
                  "羽柴", "毛利", "長宗", "大友", "竜造", "島津"]
OPENING_TROOPS = [10, 25, 30, 30, 30, 25, 20, 20, 45, 30, 25, 25, 25, 25]
COMMANDS = ["開墾", "町造", "兵雇", "訓練", "鉄砲", "米購", "領視", "パス"]
STATUS_CAPTIONS = ["石高", "町", "米", "金", "兵", "鉄砲", "訓練"]
# The house played: 羽柴秀吉 at 姫路, whose neighbours 京, 安芸 and 土佐 all
# belong to other houses and who has rice enough to attack at once.
HOUSE_CASTLE = CASTLES[9 - 1]
HOUSE_HEAD = "羽柴秀吉"
NEIGHBOURS = [CASTLES[1 - 1], CASTLES[10 - 1], CASTLES[11 - 1]]

# One object event as it came over the bus: its time, its type, the role and
# name of its object, that object's path, and the window it lies in as
# (role, name, path), or None when that could not be told.
BusEvent = collections.namedtuple("BusEvent", "time type role name path window")
SHOWING = "object:state-changed:showing"


class Bus:
    """The client side: pyatspi, imported only once the private session's
    environment is in place."""

    def __init__(self):
        import pyatspi
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.name_changes = []
        self.events = []  # every object event, as a BusEvent
        self.window_of_path = {}  # an object's path: the window it lies in
        pyatspi.Registry.registerEventListener(self._on_name_change,
                                               "object:property-change:accessible-name")
        pyatspi.Registry.registerEventListener(self._on_event, "object")

    def _on_name_change(self, event):
        try:
            self.name_changes.append((event.source.getRoleName(), event.source.name))
        except Exception:  # the object may be gone already
            pass

    def _on_event(self, event):
        source = event.source
        path = self.path_of(source)
        try:
            role, name = source.getRoleName(), source.name
        except Exception:
            role, name = "?", "?"
        self.events.append(BusEvent(time.monotonic(), event.type, role, name, path, self.window_of(source, path)))

    @staticmethod
    def path_of(node):
        """The object's path on the bus, which stays its own after the object
        is gone."""
        try:
            return node.path
        except Exception:
            return None

    def window_of(self, node, path):
        """The window that the object lies in, as (role, name, path): read up
        its parents while it is there, or remembered from an earlier event
        or walk (an object that has closed can no longer be asked)."""
        if path in self.window_of_path:
            return self.window_of_path[path]
        try:
            while True:
                parent = node.parent
                if parent is None or parent.getRoleName() == "application":
                    break
                node = parent
            window = (node.getRoleName(), node.name, self.path_of(node))
        except Exception:
            return None
        if path is not None:
            self.window_of_path[path] = window
        return window

    def remember_window(self, window):
        """Remembers the window of every object in it, for the events that
        arrive once it has closed."""
        key = (window.getRoleName(), window.name, self.path_of(window))
        for node in self.find_all(window):
            path = self.path_of(node)
            if path is not None:
                self.window_of_path[path] = key

    def wait_for(self, condition, timeout=10):
        """Pumps the bus's events until the condition holds; False if it
        does not within the timeout."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.pump()
            if condition():
                return True
            time.sleep(0.02)
        return False

    def pump(self):
        while self.context.iteration(False):
            pass

    def application(self, name, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.pump()
            desktop = self.pyatspi.Registry.getDesktop(0)
            for app in desktop:
                try:
                    if app is not None and app.name == name:
                        return app
                except Exception:  # a program that has just ended
                    pass
            time.sleep(0.1)
        return None

    def find(self, root, role=None, name=None, pattern=None):
        for node in self.find_all(root, role):
            if name is not None and node.name != name:
                continue
            if pattern is not None and not re.fullmatch(pattern, node.name or ""):
                continue
            return node
        return None

    def find_all(self, root, role=None):
        """The nodes under root with the role; a window that closes while it
        is read yields what was read of it."""
        found = []
        if root is None:
            return found
        try:
            for node in walk(root):
                if role is None or node.getRoleName() == role:
                    found.append(node)
        except Exception:
            pass
        return found

    def is_enabled(self, node):
        states = node.getState()
        return states.contains(self.pyatspi.STATE_SENSITIVE) and states.contains(self.pyatspi.STATE_ENABLED)

    def actions(self, node):
        action = node.queryAction()
        return [action.getName(index) for index in range(action.nActions)]

    def press(self, node):
        action = node.queryAction()
        for index in range(action.nActions):
            if action.getName(index) == "Press":
                return action.doAction(index)
        raise AssertionError(f"{node.name} offers no Press action")


class Player:
    """One game through the bus."""

    def __init__(self, bus, app):
        self.bus = bus
        self.app = app
        self.messages = []
        self.battles = []
        self.battle_orders = []  # the battle window's labels as read, top to bottom
        self.battle_windows_seen = []  # named objects in it that are not controls or texts
        self.battle_unnamed_seen = []  # the roles of the objects in it without a name

    def main_window(self):
        return self.bus.find(self.app, name="Orvanta", role="frame")

    def top_windows(self):
        return [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]

    def answer_boxes_and_watch_battles(self):
        """Presses OK on every open message box and reads any battle window.
        Returns True while the program is still there."""
        self.bus.pump()
        try:
            windows = self.top_windows()
        except Exception:
            return False
        for window in windows:
            try:
                self._answer(window)
            except Exception as error:  # a window that closed while it was read
                print("a window closed while it was read:", error, flush=True)
        return True

    def _answer(self, window):
        """Presses OK on a message box, or reads a battle window."""
        if window is None:
            return
        role = window.getRoleName()
        if role in ("alert", "dialog") and window.name == "合戦":
            self.read_battle(window)
            return
        if role not in ("alert", "dialog"):
            return
        ok = self.bus.find(window, role="push button", name="OK")
        if ok is None:
            return
        self.bus.remember_window(window)
        # The box reads its text and its button, with nothing between it and them.
        check(Bus.path_of(window) is not None and Bus.path_of(ok.parent) == Bus.path_of(window),
              f"the OK button lies in the message box itself, not in a panel: {ok.parent.getRoleName()}")
        inside = sorted({node.getRoleName() for node in self.bus.find_all(window)} - {window.getRoleName()})
        check(inside == ["label", "push button"], f"a message box holds only its text and its button: {inside}")
        all_labels = [node.name for node in self.bus.find_all(window, "label")]
        check(all(all_labels), f"every label of a message box has a name: {all_labels}")
        labels = [name for name in all_labels if name]
        check(len(labels) == 1, f"a message box reads its text as one label: {labels}")
        self.messages.append(" ".join(labels))
        print("message:", self.messages[-1], flush=True)
        self.bus.press(ok)
        # The press is carried out after the request returns: wait for
        # the box to close, so that it is answered only once.
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and self._still_open(window):
            time.sleep(0.02)

    def _still_open(self, window):
        self.bus.pump()
        try:
            return any(child == window for child in self.top_windows())
        except Exception:
            return False

    def read_battle(self, window):
        names = {}
        self.bus.remember_window(window)
        order = [node.name for node in self.bus.find_all(window, "label")]
        # A window that closes while it is read leaves its last labels
        # without names: such a read says nothing about the order.
        if len(order) == 6 and all(order) and order not in self.battle_orders:
            self.battle_orders.append(order)
        self.battle_windows_seen.append(named_objects_beyond_controls(self.bus, window))
        self.battle_unnamed_seen.append(sorted(node.getRoleName() for node in self.bus.find_all(window)
                                               if not node.name))
        for node in self.bus.find_all(window, "label"):
            match = re.fullmatch(r"(攻撃側|守備側)(の城|の兵)? (.+)", node.name or "")
            if match:
                names[match.group(1) + (match.group(2) or "")] = match.group(3)
        if len(names) == 6 and (not self.battles or self.battles[-1] != names):
            self.battles.append(names)
            print("battle:", names, flush=True)

    def wait_until(self, condition, what, timeout=90):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.answer_boxes_and_watch_battles():
                return False
            if condition():
                return True
            time.sleep(0.05)
        raise AssertionError(f"timed out waiting for {what}")

    def battle_open(self):
        try:
            return any(w is not None and w.name == "合戦" for w in self.top_windows())
        except Exception:
            return False

    def control(self, role, name):
        return self.bus.find(self.main_window(), role=role, name=name)

    def status_value(self, caption):
        node = self.bus.find(self.main_window(), role="label", pattern=re.escape(caption) + r" (\d+)")
        return int(node.name.split(" ")[1]) if node else None

    def players_turn(self):
        command = self.control("push button", "パス")
        return command is not None and self.bus.is_enabled(command)


# Roles of what a player uses or reads: controls, texts and the windows.
CONTROL_AND_TEXT_ROLES = {"push button", "label", "link", "frame", "dialog", "alert", "application"}


def named_objects_beyond_controls(bus, root):
    """The named objects under root that are neither controls nor texts,
    as (role, name): what a screen reader would read beyond them."""
    return sorted({(node.getRoleName(), node.name) for node in bus.find_all(root)
                   if node.name and node.getRoleName() not in CONTROL_AND_TEXT_ROLES})


def read_opening(bus, player):
    window = player.main_window()
    if not check(window is not None, "the main window is a frame named Orvanta"):
        return
    buttons = {node.name: node for node in bus.find_all(window, "push button")}
    for castle, owner, troops in zip(CASTLES, OPENING_OWNERS, OPENING_TROOPS):
        button = buttons.get(castle)
        if not check(button is not None, f"castle button {castle} is a push button named by its castle"):
            continue
        check(button.description == f"{owner} 兵 {troops}",
              f"castle {castle} describes its owner and troops: {button.description!r}")
        check(bus.is_enabled(button), f"castle {castle} can be chosen")
        check("Press" in bus.actions(button), f"castle {castle} can be pressed")
        check(bus.find(window, role="label", name=f"{castle}の城主 {owner}") is not None,
              f"owner label of {castle} says whose castle it is")
        check(bus.find(window, role="label", name=f"{castle}の兵 {troops}") is not None,
              f"troop label of {castle} says whose troops they are")
    for command in COMMANDS:
        button = buttons.get(command)
        if check(button is not None, f"command {command} is a push button named by its caption"):
            check(not bus.is_enabled(button), f"command {command} is disabled before the choice")
    for caption in STATUS_CAPTIONS:
        check(bus.find(window, role="label", name=f"{caption} --") is not None,
              f"status value {caption} is read with its caption")
    for link in ("説明書", "Pelumoホームページ"):
        node = bus.find(window, role="link", name=link)
        if check(node is not None, f"link {link} is a link"):
            check("Press" in bus.actions(node), f"link {link} can be pressed")
    beyond = named_objects_beyond_controls(bus, window)
    print("named objects beyond controls and texts in the main window:", beyond, flush=True)
    check(beyond == [("image", "日本地図"), ("panel", "国の状況")],
          f"beyond its controls and texts the main window shows only the map and the status panel: {beyond}")
    panel = bus.find(window, role="panel", name="国の状況")
    if check(panel is not None, "the status panel is a group named 国の状況"):
        read = [panel.getChildAtIndex(i).name for i in range(panel.childCount)]
        check(read == ["城 ----", "大名 ----"] + [f"{caption} --" for caption in STATUS_CAPTIONS],
              f"the status panel reads from top to bottom: {read}")
    check(bus.find(window, role="label", name="1582年") is not None, "the year is read as 1582年")
    check(bus.find(window, role="label", name="夏") is not None, "the season is read")
    check(bus.find(window, role="label", name="大名を選んでください。") is not None, "the prompt is read")


def play(bus, player):
    """Returns True when the game was played through its checks, False when
    the house was destroyed first (a chance of the random game)."""
    castle = player.control("push button", HOUSE_CASTLE)
    player.bus.press(castle)
    welcome = f"あなたは{HOUSE_HEAD}となって天下をめざして下さい"
    if not player.wait_until(lambda: welcome in player.messages, "the welcome box"):
        return False
    if not player.wait_until(player.players_turn, "the player's first turn"):
        return False

    # The player's turn, read through the bus.
    caption = f"{HOUSE_CASTLE} {HOUSE_HEAD}の戦略"
    check(player.control("label", caption) is not None, "the turn caption names the castle and head")
    # The event was sent before the buttons were enabled, but may still be
    # on its way.
    check(bus.wait_for(lambda: ("label", caption) in bus.name_changes),
          f"the turn caption's change was announced on the bus: {bus.name_changes[-8:]}")
    check(any(role == "label" and re.fullmatch(r"[秋冬春夏]", name or "") for role, name in bus.name_changes)
          or bus.find(player.main_window(), role="label", name="夏") is not None, "the season is read")
    check(player.control("label", f"城 {HOUSE_CASTLE}") is not None, "the status panel names the castle")
    check(player.control("label", f"大名 {HOUSE_HEAD}") is not None, "the status panel names the head")
    for caption_text in STATUS_CAPTIONS:
        check(player.status_value(caption_text) is not None, f"status value {caption_text} is read with a number")
    # The computer's turns have changed troops and owners: every castle's
    # description still says what its labels on the map say.
    window = player.main_window()
    for castle in CASTLES:
        button = player.control("push button", castle)
        owner = bus.find(window, role="label", pattern=re.escape(castle) + r"の城主 (.+)")
        troops = bus.find(window, role="label", pattern=re.escape(castle) + r"の兵 (\d+)")
        if check(None not in (button, owner, troops), f"castle {castle} and its labels are read"):
            expected = f"{owner.name.split(' ', 1)[1]} 兵 {troops.name.split(' ', 1)[1]}"
            check(button.description == expected,
                  f"castle {castle} describes what its labels show: {button.description!r} != {expected!r}")
    kokudaka = player.status_value("石高")
    if not check(kokudaka == 30, f"姫路's land yield reads 30 on the first turn, not {kokudaka}"):
        return True

    # A command, pressed through the bus: cultivating raises the land yield.
    cultivate = player.control("push button", "開墾")
    check(bus.is_enabled(cultivate), "開墾 can be pressed with gold in store")
    player.bus.press(cultivate)
    if not player.wait_until(lambda: (player.status_value("石高") or 0) > kokudaka, "the land yield to rise"):
        return False
    raised = player.status_value("石高")
    check(32 <= raised <= 40, f"開墾 raised the land yield from 30 to {raised}")

    # An attack, pressed through the bus on a later turn, and its battle read.
    attacked = None
    for turn in range(12):
        if not player.wait_until(player.players_turn, "the player's next turn"):
            return False
        if turn == 0:
            # With one province the player's next turn is in the next season:
            # the season label's change came over the bus.
            check(bus.wait_for(lambda: ("label", "秋") in bus.name_changes),
                  f"the change of season to autumn was announced: {bus.name_changes[-8:]}")
        targets = [player.control("push button", name) for name in NEIGHBOURS]
        targets = [node for node in targets if node is not None and bus.is_enabled(node)
                   and not node.description.startswith("羽柴")]
        if targets:
            attacked = targets[0].name
            before = len(player.battles)
            pressed = time.monotonic()
            player.bus.press(targets[0])
            battle_seen = lambda: any(b["攻撃側の城"] == HOUSE_CASTLE and b["守備側の城"] == attacked
                                      for b in player.battles[before:])
            if not player.wait_until(battle_seen, "the battle window", timeout=30):
                return False
            # The battle's own events, from the press that opened it until
            # its window has closed: what a screen reader is told about it.
            if not player.wait_until(lambda: not player.battle_open(), "the battle to end", timeout=60):
                return False
            closed = time.monotonic()
            during = [e for e in bus.events if pressed <= e.time <= closed]
            battle_events = [e for e in during if in_battle_window(e)]
            name_changes = [(e.type, e.role, e.name) for e in battle_events
                            if e.type == "object:property-change:accessible-name"]
            showing = [e for e in battle_events if e.type == SHOWING]
            untold = [(e.type, e.role, e.name) for e in during if e.window is None]
            print(f"one battle: {len(battle_events)} events from the battle window, "
                  f"{len(showing)} of them showing changes, "
                  f"{len(name_changes)} name changes: {name_changes}; "
                  f"meanwhile {len(untold)} events of objects whose window could not be told: {untold}",
                  flush=True)
            # Each name once as the window opens, and the two counts again
            # when the battle stops: 7 + 2, however many rounds were fought.
            counts = [e for e in name_changes if e[2].startswith(("攻撃側の兵", "守備側の兵"))]
            check(len(counts) <= 4 and len(name_changes) <= 9,
                  f"a battle announces its names when it opens and its counts when it stops, "
                  f"not every round: {len(name_changes)} name changes, {len(counts)} of the counts")
            break
        player.bus.press(player.control("push button", "パス"))
        time.sleep(0.2)
    if not check(attacked is not None, "a neighbour could be attacked within twelve turns"):
        return True
    for order in player.battle_orders:
        check([name.split(" ")[0] for name in order] == ["攻撃側の城", "攻撃側", "攻撃側の兵", "守備側の城", "守備側", "守備側の兵"],
              f"the battle window reads the attacker first: {order}")
    for beyond in player.battle_windows_seen:
        check(beyond == [], f"the battle window shows no named decorations: {beyond}")
    for unnamed in player.battle_unnamed_seen:
        check(unnamed == [], f"the battle window shows no unnamed objects (frames, bars): {unnamed}")
    battle = next(b for b in player.battles if b["攻撃側の城"] == HOUSE_CASTLE)
    check(battle["攻撃側"] == HOUSE_HEAD, f"the battle window names the attacker: {battle}")
    check(re.fullmatch(r"\d+0", battle["攻撃側の兵"]) is not None, f"the attacker's count is read: {battle}")
    check(re.fullmatch(r"\d+0", battle["守備側の兵"]) is not None, f"the defender's count is read: {battle}")
    check(battle["守備側"] != "", f"the battle window names the defender: {battle}")
    return True


def in_battle_window(event):
    return event.window is not None and event.window[:2] in (("dialog", "合戦"), ("alert", "合戦"))


def battle_event_counts(events):
    """Each battle window's events, in the order the windows opened: how many
    in all (showing changes included) and how many showing changes; and the
    events that came from objects without a name."""
    battles = {}
    for event in events:
        if in_battle_window(event):
            battles.setdefault(event.window[2], []).append(event)
    counts = [(len(kept), sum(1 for e in kept if e.type == SHOWING)) for kept in battles.values()]
    unnamed = [(e.type, e.role) for kept in battles.values() for e in kept if not e.name]
    return counts, unnamed


def report_battles(counts):
    totals = [total for total, _ in counts]
    showing = [shown for _, shown in counts]
    print(f"battle windows: {len(counts)}; events per battle (showing changes included): {totals}; "
          f"showing changes per battle: {showing}", flush=True)
    if totals:
        print(f"events per battle: min {min(totals)}, median {statistics.median(totals)}, max {max(totals)}",
              flush=True)


def main():
    game = os.path.abspath(sys.argv[1])
    with PrivateSession() as session, tempfile.TemporaryDirectory() as workdir:
        # The listener is registered before the game starts, so that the
        # game's bridge knows from its start that name changes are wanted.
        bus = Bus()
        battle_counts = []  # (events, showing changes) of each battle window
        # The game is random: a house can fall before the checks are through.
        # A new game is started then, up to three in all.
        for attempt in range(1, 4):
            program = session.start_program(
                [game], {"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"},
                cwd=workdir)
            app = bus.application("Orvanta")
            if not check(app is not None, "the game appears on the accessibility bus"):
                break
            player = Player(bus, app)
            if attempt == 1:
                read_opening(bus, player)
            finished = play(bus, player)
            counts, unnamed = battle_event_counts(bus.events)
            battle_counts.extend(counts)
            check(unnamed == [], f"no event of a battle window comes from an object without a name: {unnamed}")
            # The next game's objects may come on the same paths.
            bus.events.clear()
            bus.window_of_path.clear()
            if finished:
                check(program.poll() is None, "the game is still running after the checks")
                break
            print(f"game {attempt}: the house fell before the checks were through; a new game", flush=True)
            session.stop_program(program)
            bus.name_changes.clear()
        else:
            check(False, "three games in a row ended before the checks were through")
        report_battles(battle_counts)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
