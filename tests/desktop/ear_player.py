"""A player who plays by keys alone and listens to Orca before each key:
it presses Enter on a message box only once Orca has read it out, sits
through battles without a key, and takes the player's turns. What the game
shows comes from the accessibility bus (game_on_the_bus.GameOnTheBus); what
Orca says, from its speech (speech_log.SpeechLog). The player records what
the checks need: the boxes, the battles, the turns and the end window."""

import subprocess
import time

from by_ear_checks import Battle, Turn
from checks import check

# How long anything is waited for: long enough for a loaded machine, short
# enough that a game that stopped answering ends the test in time.
PATIENCE = 30
# Turns of the player's before a game is given up.
MAX_PLAYER_TURNS = 12


class Stuck(Exception):
    """The game or Orca did not get where the test waited for it to get."""


def wait_until(condition, what, timeout=PATIENCE):
    """Polls condition until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Stuck(f"timed out waiting for {what}")
        time.sleep(0.05)


class EndWindow:
    """The end window as it opened: its text, and the first utterance that
    may read it out."""

    def __init__(self, start, text):
        self.start, self.text = start, text
        self.heard = None  # the index of the utterance that read it out


class EarPlayer:
    """Plays one game as one house, by keys."""

    def __init__(self, bus, speech, castles, house_castle, heard_from):
        """heard_from: the number of utterances before the game started."""
        self.bus = bus
        self.speech = speech
        self.castles = castles
        self.house_castle = house_castle
        self.after_last_key = heard_from  # the number of utterances when the last key was pressed
        self.boxes = []  # (text, index of the utterance that read it out, or None)
        self.battles = []
        self.turns = []
        self.end_window = None
        self.pending_battle = None  # announced by its box, its window not yet seen

    def press(self, key):
        self.after_last_key = self.speech.read()
        subprocess.run(["xdotool", "key", key], check=True)

    def hear(self, condition, timeout=PATIENCE):
        """The index of the first utterance since the last key that is not a
        key's echo and meets condition, or None if none comes."""
        return self.speech.wait_for(lambda u: not u.is_key_echo() and condition(u), timeout, self.after_last_key)

    def choose_house(self):
        """Moves the focus with Tab from castle to castle, west to east, to
        the house's castle, and presses Enter there."""
        check(self.hear(lambda u: any(name in u.text for name in self.castles)) is not None,
              "the castle that has the focus at the start is read out")
        wait_until(lambda: self.bus.is_active(self.bus.main), "the main window to be active")
        # The first key only shows where the focus is.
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
            if castle == self.house_castle:
                break
        print("Tab from castle to castle:", " ".join(route), flush=True)
        if not check(route[-1] == self.house_castle, f"Tab reaches {self.house_castle}"):
            raise Stuck(f"{self.house_castle} was not reached")
        self.press("Return")

    def play(self, enough=lambda: False):
        """Plays until enough() holds once a turn of the player's has been
        announced (the game is left there), the game ends, or the turns run
        out."""
        while len(self.turns) < MAX_PLAYER_TURNS:
            if not self.bus.windows():
                return
            box = self.bus.open_box()
            if box:
                self.answer_box(*box)
            elif (battle_window := self.bus.battle_window()) is not None:
                self.sit_through_battle(battle_window)
            elif self.end_window is None and (end := self.bus.end_window()) is not None:
                self.listen_to_end(end)
            elif self.bus.players_turn() and self.bus.is_active(self.bus.main):
                self.settle_battle()
                turn = self.listen_to_turn()
                if enough():
                    return
                self.take_turn(turn)
            else:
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

    def listen_to_end(self, window):
        self.settle_battle()
        self.end_window = EndWindow(self.after_last_key, self.bus.end_text(window))
        lines = self.end_window.text.split("\n")
        self.end_window.heard = self.hear(lambda u: "終局" in u.text and in_order(lines, u.text))

    def listen_to_turn(self):
        """Waits for the player's turn to be announced; returns the turn."""
        caption = self.bus.turn_caption()
        year, season = self.bus.year_and_season()
        last = self.turns[-1] if self.turns else None
        turn = Turn(self.after_last_key, caption, year, season,
                    season_changed=last is not None and (last.year, last.season) != (year, season))
        turn.announcement = self.hear(lambda u: caption in u.text)
        self.turns.append(turn)
        return turn

    def take_turn(self, turn):
        command = wait_until(self.bus.focused_command, "the focus to be on a command")
        # The first turn takes the command the focus waits on (the first
        # that is enabled: 開墾 with gold in store); every later one passes.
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


def in_order(parts, text):
    """Whether text holds each of parts, one after the other."""
    position = 0
    for part in parts:
        position = text.find(part, position)
        if position < 0:
            return False
        position += len(part)
    return True
