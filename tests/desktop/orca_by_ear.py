#!/usr/bin/python3
"""Plays the game by ear: by keys alone, with the screen reader Orca
listening, and checks what Orca says.

A private desktop (Xvfb, openbox, a D-Bus session bus and the accessibility
bus) runs Orca, whose speech makes no sound and is written to a file (see
silent_orca.py), and the game with a fixed seed. The player (ear_player.py)
moves to a castle with Tab, chooses the house with Enter, answers every
message box with Enter once Orca has read it out, takes a turn with a
command, and then passes turn after turn. The accessibility bus says where
the game stands (whose turn it is, which window is open, who holds which
castle); Orca's speech is checked against that (by_ear_checks.py).

The first game, as 羽柴秀吉 at 姫路, goes on until the computer's houses have
fought a battle and the seasons have turned:
- the box of the house's choice is read out;
- each of the player's turns is announced with no key pressed: the turn
  caption, and the year and season first when they changed since the
  player's last turn;
- each battle is heard in two utterances: as it opens, both sides' castles,
  names and troops, attacker first; as it ends, the troops left on each side
  and who holds the castle now; nothing else of its own;
- at least one change of season is announced.
The second, as 明智光秀 at 京, the weakest house, lasts until the house falls:
- the end window is read out as it opens, with its result.

Usage: orca_by_ear.py GAME_PROGRAM CASTLE_NAMES_PROGRAM
(the second prints the castle names, province 1 to 14, one a line)."""

import os
import signal
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from by_ear_checks import (battle_utterances, check_battle, check_turn,  # noqa: E402
                           season_change_announced, turn_announcement)
from checks import check, exit_status, failures  # noqa: E402
from ear_player import EarPlayer, Stuck, wait_until  # noqa: E402
from private_session import PrivateSession  # noqa: E402
from process_table import processes_with  # noqa: E402
from speech_log import SpeechLog  # noqa: E402

# A seed whose computer houses fight battles from the first season on, whose
# 姫路 stands through the first year and whose 京 falls in the first season.
SEED = 1
SILENT_ORCA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "silent_orca.py")


def private_home(root):
    """An environment whose home and XDG folders are new folders under root,
    so that neither Orca nor the game reads or writes a user's settings;
    Orca speaks English around the game's Japanese."""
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
    wait_until(lambda: orca.poll() is not None or speech.read() > 0, "Orca to start")
    if orca.poll() is not None:
        with open(output_path) as output:
            print(output.read(), flush=True)
        raise Stuck(f"Orca ended at its start with status {orca.returncode}")
    return speech


def start_game(session, env, root, game):
    """Starts the game with the seed, once no other game is on the bus."""
    from game_on_the_bus import GameOnTheBus
    wait_until(GameOnTheBus.none_on_the_bus, "the game before to leave the bus")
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


def play_until_battles_and_seasons(session, env, root, game, castles, speech):
    """The first game: 羽柴秀吉 until a battle and a change of season have
    been heard, and the player's turn after them."""
    from game_on_the_bus import GameOnTheBus
    heard_from = speech.read()
    program = start_game(session, env, root, game)
    player = EarPlayer(GameOnTheBus(castles), speech, castles, "姫路", heard_from)
    player.choose_house()
    player.play(enough=lambda: bool(player.battles) and any(t.season_changed for t in player.turns))
    check(program.poll() is None, f"the game runs until the checks are through (status {program.poll()})")
    session.stop_program(program)
    check_turns_and_battles(player, speech, "羽柴秀吉")


def play_to_the_end(session, env, root, game, castles, speech):
    """The second game: 明智光秀 until the end window has been heard."""
    from game_on_the_bus import GameOnTheBus
    heard_from = speech.read()
    program = start_game(session, env, root, game)
    player = EarPlayer(GameOnTheBus(castles), speech, castles, "京", heard_from)
    player.choose_house()
    player.play()
    session.stop_program(program)
    for battle in player.battles:
        check_battle(battle, speech.utterances, player.boxes)
    end = player.end_window
    if check(end is not None, "the house of 京 falls and the end window opens"):
        check(end.heard is not None, f"the end window is read out as it opens, with its result: {end.text!r}")
        last_box = player.boxes[-1][1] if player.boxes and player.boxes[-1][1] is not None else end.start
        print("\nWhat Orca said from the last box until the end window was read out:\n"
              + speech.transcript(last_box, len(speech.utterances) if end.heard is None else end.heard + 1),
              flush=True)


def check_turns_and_battles(player, speech, head):
    """The checks on the first game; prints the transcripts they read."""
    utterances = speech.utterances
    welcome = f"あなたは{head}となって天下をめざして下さい"
    check(any(welcome in u.text for u in utterances), f"the choice of the house is read out: {welcome}")
    for number, turn in enumerate(player.turns, 1):
        check_turn(turn, utterances, number)
    check(season_change_announced(player.turns, utterances),
          "a change of season is announced with the player's next turn")
    check(bool(player.battles), "a battle was fought while the player listened")
    for battle in player.battles:
        check_battle(battle, utterances, player.boxes)

    turn = next((t for t in player.turns if t.season_changed), player.turns[0] if player.turns else None)
    if turn is not None:
        end = (turn.action_key if turn.action_key is not None
               else turn.announcement + 1 if turn.announcement is not None else len(utterances))
        print(f"\nWhat Orca said from the key before a turn of the player's ({turn.caption}, "
              f"{turn.year} {turn.season}) until it was announced, or its command pressed:\n"
              + speech.transcript(turn.start, end), flush=True)
        print("The announcement:", turn_announcement(turn, utterances), flush=True)
    if player.battles:
        battle = player.battles[0]
        _, _, end = battle_utterances(battle, utterances, [text for text, _ in player.boxes])
        print(f"\nWhat Orca said from the key that answered the attack's box ({battle}) until it spoke "
              "of something else:\n" + speech.transcript(battle.start, len(utterances) if end is None else end + 1),
              flush=True)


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
                print(f"desktop and Orca started in {time.monotonic() - started:.0f} s", flush=True)
                play_until_battles_and_seasons(session, env, root, game, castles, speech)
                print(f"first game over at {time.monotonic() - started:.0f} s", flush=True)
                play_to_the_end(session, env, root, game, castles, speech)
        except Stuck as error:
            check(False, str(error))
        except Exception:  # the game or the bus not as the test expects them
            traceback.print_exc()
            check(False, "the test ran to its end")
        # Everything started here carries the private home or the session's
        # runtime folder in its environment.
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
