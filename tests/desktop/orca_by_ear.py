#!/usr/bin/python3
"""Plays the game by ear: with the screen reader Orca listening, by keys
alone, and checks what Orca says.

A private desktop (Xvfb, openbox, a D-Bus session bus and the accessibility
bus) runs Orca, whose speech makes no sound and is written to a file (see
silent_orca.py), and the game with a fixed seed. The player moves to a
castle with Tab, chooses the house with Enter, answers every message box
with Enter once Orca has read it out, takes a turn with a command, and then
passes turn after turn until the computer's houses have fought a battle and
the seasons have turned. The accessibility bus says where the game stands
(whose turn it is, which window is open, who holds which castle); Orca's
speech is checked against that:
- the box of the house's choice is read out;
- each of the player's turns is announced with no key pressed: the turn
  caption, and the year and season first when they changed since the
  player's last turn;
- a battle is heard in two utterances: as it opens, both sides' castles,
  names and troops, attacker first; as it ends, the troops left on each side
  and who holds the castle now; nothing else of its own;
- at least one change of season is announced.

Usage: orca_by_ear.py GAME_PROGRAM CASTLE_NAMES_PROGRAM
(the second prints the castle names, province 1 to 14, one a line)."""

import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from by_ear_checks import (Battle, Turn, battle_utterances, check_battle, check_turn,  # noqa: E402
                           season_change_announced, turn_announcement)
from checks import check, exit_status, failures  # noqa: E402
from private_session import PrivateSession  # noqa: E402
from process_table import processes_with  # noqa: E402
from speech_log import SpeechLog  # noqa: E402

# A seed whose computer houses fight battles from the first season on, and
# whose player's castle stands through the first year.
SEED = 1
HOUSE_CASTLE = "姫路"
HOUSE_HEAD = "羽柴秀吉"
WELCOME = f"あなたは{HOUSE_HEAD}となって天下をめざして下さい"
MAX_PLAYER_TURNS = 12
# How long anything is waited for: long enough for a loaded machine, short
# enough that a game that stopped answering ends the test in time.
PATIENCE = 30
SILENT_ORCA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "silent_orca.py")


class Stuck(Exception):
    """The game or Orca did not get where the test waited for it to get."""


def wait_until(condition, what, timeout=PATIENCE):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Stuck(f"timed out waiting for {what}")
        time.sleep(0.05)


def private_home(root):
    """An environment whose home and XDG folders are new folders under root,
    so that neither Orca nor the game reads or writes a user's settings."""
    env = {"HOME": root, "GSETTINGS_BACKEND": "memory", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "LANGUAGE": ""}
    for name, folder in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                         ("XDG_CACHE_HOME", "cache"), ("XDG_STATE_HOME", "state")):
        env[name] = os.path.join(root, folder)
        os.makedirs(env[name])
    return env


def start_window_manager(session, env, root):
    # Openbox runs its start-up command once it manages the screen.
    ready = os.path.join(root, "openbox-ready")
    session.start_program(["openbox", "--startup", f"touch {ready}"], env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_until(lambda: os.path.exists(ready), "openbox to start")


def start_orca(session, env, root):
    """Starts Orca and returns its speech, once Orca has said it is on."""
    output_path = os.path.join(root, "orca-output")
    speech = SpeechLog(os.path.join(root, "orca-speech"))
    with open(output_path, "w") as output:
        orca = session.start_program(["/usr/bin/python3", SILENT_ORCA, speech.path], env,
                                     stdout=output, stderr=subprocess.STDOUT)
    try:
        wait_until(lambda: orca.poll() is not None or speech.read() > 0, "Orca to start")
    finally:
        if orca.poll() is not None:
            with open(output_path) as output:
                print(output.read(), flush=True)
    if orca.poll() is not None:
        raise Stuck(f"Orca ended at its start with status {orca.returncode}")
    return speech


def start_game(session, env, root, game):
    output_path = os.path.join(root, "game-output")
    with open(output_path, "w") as output:
        program = session.start_program(
            [game, "--seed", str(SEED)],
            dict(env, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
            stdout=output, cwd=root)

    def first_line():
        with open(output_path) as output:
            line = output.readline()
        return line if line.endswith("\n") else program.poll() is not None and "(ended)"
    check(wait_until(first_line, "the game's first line") == f"Orvanta: seed {SEED}\n",
          "the game says its seed first")
    return program


class EarPlayer:
    """Plays one game by keys, waiting for Orca to have spoken before each
    key as a player who listens does."""

    def __init__(self, bus, speech, castles):
        self.bus = bus
        self.speech = speech
        self.castles = castles
        self.after_last_key = 0  # the number of utterances when the last key was pressed
        self.boxes = []  # (text, index of the utterance that read it out, or None)
        self.battles = []
        self.turns = []
        self.end_screen = None  # the first utterance once the end window opened
        self.pending_battle = None

    def press(self, key):
        self.after_last_key = self.speech.read()
        subprocess.run(["xdotool", "key", key], check=True)

    def hear(self, condition, timeout=PATIENCE):
        """The index of the first utterance since the last key that is not a
        key's echo and meets condition, or None if none comes."""
        return self.speech.wait_for(lambda u: not u.is_key_echo() and condition(u), timeout, self.after_last_key)

    def choose_house(self):
        # The focus starts on a castle; the first key only shows it.
        check(self.hear(lambda u: any(name in u.text for name in self.castles)) is not None,
              "the castle that has the focus at the start is read out")
        wait_until(lambda: self.bus.is_active(self.bus.main), "the main window to be active")
        self.press("Tab")
        route = []
        for _ in range(2 * len(self.castles)):
            before = self.bus.focused_castle()
            self.press("Tab")
            castle = wait_until(lambda: (self.bus.focused_castle() or before) != before and self.bus.focused_castle(),
                                "Tab to move the focus to another castle")
            route.append(castle)
            check(self.hear(lambda u: u.text.startswith(castle)) is not None,
                  f"the castle {castle} is read out as Tab moves the focus to it")
            if castle == HOUSE_CASTLE:
                break
        print("Tab from castle to castle:", " ".join(route), flush=True)
        if not check(route[-1] == HOUSE_CASTLE, f"Tab reaches {HOUSE_CASTLE}"):
            raise Stuck(f"{HOUSE_CASTLE} was not reached")
        self.press("Return")

    def play(self):
        """Plays until a battle and a change of season have been sat through
        (and the player's turn after them), the game ends, or the turns run
        out."""
        while len(self.turns) < MAX_PLAYER_TURNS:
            if not self.bus.windows():
                return
            box = self.bus.open_box()
            if box:
                self.answer_box(*box)
                continue
            battle_window = self.bus.battle_window()
            if battle_window:
                self.sit_through_battle(battle_window)
                continue
            if self.end_screen is None and any(name == "終局" for _, name, _ in self.bus.windows()):
                self.end_screen = self.after_last_key
                continue
            if self.bus.players_turn() and self.bus.is_active(self.bus.main):
                self.settle_battle()
                if self.battles and any(t.season_changed for t in self.turns):
                    # This turn comes after the battle and the change of
                    # season: what they made Orca say is over.
                    self.listen_to_turn()
                    return
                self.take_turn()
                continue
            time.sleep(0.05)

    def answer_box(self, window, text):
        self.settle_battle()
        heard = self.hear(lambda u: text in u.text)
        check(heard is not None, f"the message box is read out: {text}")
        self.boxes.append((text, heard))
        attack = text.split(" が ")
        if len(attack) == 2 and attack[1].endswith(" に攻め込みました"):
            check(self.pending_battle is None, f"the battle before this box was seen: {self.pending_battle}")
            self.expect_battle(attacker=attack[0], defender_castle=attack[1].removesuffix(" に攻め込みました"))
        wait_until(lambda: self.bus.is_active(window), "the message box to be active")
        self.press("Return")
        if self.pending_battle:
            self.pending_battle.start = self.after_last_key
        wait_until(lambda: (self.bus.open_box() or (None,))[0] != window, "the message box to close")

    def expect_battle(self, attacker, defender_castle):
        # The attacking castle is the one whose turn it is; the map still
        # shows the troops of both before the battle.
        attacker_castle = self.bus.turn_caption().split(" ")[0]
        self.pending_battle = Battle(None, attacker_castle, attacker,
                                     self.bus.castles[attacker_castle].owner_and_troops()[1],
                                     defender_castle, self.bus.castles[defender_castle].owner_and_troops()[1])

    def sit_through_battle(self, window):
        battle = self.pending_battle
        self.pending_battle = None
        names = self.bus.battle_names(window)
        # No key is pressed while it runs: any key would hurry it on.
        wait_until(lambda: self.bus.battle_window() is None, "the battle to end", timeout=4 * PATIENCE)
        if not check(battle is not None, "a battle window opens only after a box announced the attack"):
            return
        battle.window_names = names
        battle.defender = names.get("守備側")
        self.battles.append(battle)

    def settle_battle(self):
        """Reads who holds the castle after the last battle, once the game
        waits for the player again (a box or a turn): the map has been
        written by then."""
        battle = self.battles[-1] if self.battles else None
        if battle is not None and battle.owner_after is None:
            battle.owner_after = self.bus.castles[battle.defender_castle].owner_and_troops()[0]
            print("battle:", battle, flush=True)

    def listen_to_turn(self):
        """Waits for the player's turn to be announced; returns the turn."""
        caption = self.bus.turn_caption()
        year, season = self.bus.year_and_season()
        last = self.turns[-1] if self.turns else None
        turn = Turn(self.after_last_key, caption, year, season,
                    season_changed=last is not None and (last.year, last.season) != (year, season))
        turn.announcement = self.hear(lambda u: caption in u.text, timeout=PATIENCE)
        self.turns.append(turn)
        return turn

    def take_turn(self):
        turn = self.listen_to_turn()
        command = wait_until(self.bus.focused_command, "the focus to be on a command")
        # The first turn cultivates, with the command the focus waits on
        # (the first that is enabled); every later one passes.
        if len(self.turns) > 1:
            self.move_to("パス")
        turn.action_key = self.speech.read()
        print(f"turn {len(self.turns)}: {turn.caption}, {turn.year} {turn.season}, "
              f"{self.bus.focused_command()} (the focus waited on {command})", flush=True)
        self.press("Return")
        wait_until(lambda: not self.bus.players_turn(), "the turn to end")

    def move_to(self, command):
        """Moves the focus to a command with the arrow keys, listening to
        each command it passes."""
        for _ in range(len(self.bus.commands)):
            here = self.bus.focused_command()
            if here == command:
                return
            self.press("Right" if self.bus.command_x(here) < self.bus.command_x(command) else "Down")
            there = wait_until(lambda: self.bus.focused_command() not in (None, here) and self.bus.focused_command(),
                               "an arrow key to move the focus to another command")
            check(self.hear(lambda u: u.text.startswith(there)) is not None,
                  f"the command {there} is read out as an arrow key moves the focus to it")
        raise Stuck(f"the arrow keys did not reach {command}")


def check_what_was_heard(player, speech):
    """The checks on Orca's speech; prints a transcript of what they read."""
    speech.read()
    utterances = speech.utterances
    check(any(WELCOME in u.text for u in utterances), f"the choice of the house is read out: {WELCOME}")
    for number, turn in enumerate(player.turns, 1):
        check_turn(turn, utterances, number)
    check(season_change_announced(player.turns, utterances),
          "a change of season is announced with the player's next turn")
    check(bool(player.battles), "a battle was fought while the player listened")
    for battle in player.battles:
        check_battle(battle, utterances, player.boxes)

    turn = next((t for t in player.turns if t.season_changed), player.turns[0] if player.turns else None)
    if turn is not None:
        end = turn.action_key if turn.action_key is not None else len(utterances)
        print(f"\nWhat Orca said from the key before a turn of the player's ({turn.caption}, "
              f"{turn.year} {turn.season}) until its command was pressed:\n"
              + speech.transcript(turn.start, end), flush=True)
        print("The announcement:", turn_announcement(turn, utterances), flush=True)
    if player.battles:
        battle = player.battles[0]
        _, _, end = battle_utterances(battle, utterances, [text for text, _ in player.boxes])
        print(f"\nWhat Orca said from the key that answered the attack's box ({battle}) until it spoke "
              "of something else:\n" + speech.transcript(battle.start, len(utterances) if end is None else end + 1),
              flush=True)
    if player.end_screen is not None:
        print("\nWhat Orca said once the end window opened:\n" + speech.transcript(player.end_screen), flush=True)


def main():
    game = os.path.abspath(sys.argv[1])
    castles = subprocess.run([sys.argv[2]], check=True, capture_output=True, text=True).stdout.split()
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="orvanta-by-ear-") as root:
        speech = None
        markers = [f"HOME={root}"]
        try:
            with PrivateSession() as session:
                markers.append(f"XDG_RUNTIME_DIR={session.runtime_dir}")
                env = private_home(root)
                start_window_manager(session, env, root)
                speech = start_orca(session, env, root)
                program = start_game(session, env, root, game)
                from game_on_the_bus import GameOnTheBus  # only once the session's buses are there
                player = EarPlayer(GameOnTheBus(castles), speech, castles)
                player.choose_house()
                player.play()
                check(program.poll() is None or player.end_screen is not None,
                      f"the game runs until the checks are through (status {program.poll()})")
                check_what_was_heard(player, speech)
        except Stuck as error:
            check(False, str(error))
        left = [process for marker in markers for process in processes_with(marker)]
        if not check(not left, f"nothing started for the test is left running: {left}"):
            for pid, _ in left:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        if speech is not None and failures:
            print("\nThe last things Orca said:\n" + speech.tail(40), flush=True)
    print(f"played by ear in {time.monotonic() - started:.0f} s", flush=True)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
