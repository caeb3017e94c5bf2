#!/usr/bin/python3
"""The by-ear checks on made-up speech: what they accept and what they
refuse, so that the desktop test's verdicts rest on checks that can fail.
Needs no desktop."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from by_ear_checks import (Battle, battle_utterances, closing_problems,  # noqa: E402
                           opening_problems, year_and_season_before)
from speech_log import SpeechLog, Utterance  # noqa: E402

CAPTION = "姫路 羽柴秀吉の戦略"


def himeji_takes_kyo(owner_after="羽柴"):
    """姫路 (35 troops) attacks 京 (14 troops)."""
    battle = Battle(0, "姫路", "羽柴秀吉", 35, "京", 14)
    battle.defender = "明智光秀"
    battle.owner_after = owner_after
    return battle


def utterance(text, cause):
    said = Utterance(cause)
    said.pieces.append(text)
    return said


KEY = ("key", "Return")
BOX_BUTTON = ("event", "object:state-changed:focused", "push button", "OK")
MAIN = ("event", "window:activate", "frame", "Orvanta")
DIALOG = ("event", "window:activate", "dialog", "合戦")
LABEL = ("event", "object:property-change:accessible-name", "label", "")
NEXT_BOX = ("event", "window:activate", "alert", "Orvanta")


class YearAndSeason(unittest.TestCase):
    def test_cases(self):
        cases = [
            (f"1583年 春 {CAPTION}", True),
            (f"1583年、春。{CAPTION}", True),
            (f"1583 年春 {CAPTION}", True),
            (f"{CAPTION} 1583年 春", False),  # after the caption
            (f"1583年 夏 {CAPTION}", False),  # another season
            (f"1582年 春 {CAPTION}", False),  # another year
            (f"春 {CAPTION}", False),  # no year
            ("1583年 春", False),  # no caption
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(year_and_season_before(text, "1583年", "春", CAPTION), expected)


class Opening(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("合戦 dialog 姫路 羽柴秀吉 兵3500 対 京 明智光秀 兵1400.", ""),
            ("合戦 dialog. 姫路の羽柴秀吉、兵 3500。京の明智光秀、兵 1400", ""),
            ("京 明智光秀 兵1400 対 姫路 羽柴秀吉 兵3500", "and then"),  # defender first
            ("姫路 羽柴秀吉 兵350 対 京 明智光秀 兵140", "and then"),  # troops, not the battle's count
            ("姫路 羽柴秀吉 兵35000 対 京 明智光秀 兵14000", "and then"),
            ("姫路 羽柴秀吉 対 京 明智光秀", "and then"),  # no troops
            ("合戦 dialog.", "and then"),
            # The result, read out of the window before the opening.
            ("合戦 dialog 残る兵 羽柴秀吉 2860、明智光秀 0。京は羽柴秀吉が奪いました. "
             "姫路 羽柴秀吉 兵3500 対 京 明智光秀 兵1400.", "nothing besides"),
            ("合戦 dialog 姫路 羽柴秀吉 兵3500 対 京 明智光秀 兵1400. 攻撃側の兵 3500", "nothing besides"),
            # Something long between the sides.
            ("姫路 羽柴秀吉 兵3500 対 京は羽柴秀吉が奪いました 京 明智光秀 兵1400", "and then"),
        ]
        for text, problem in cases:
            with self.subTest(text=text):
                problems = opening_problems(text, himeji_takes_kyo())
                if problem:
                    self.assertTrue(any(problem in p for p in problems), problems)
                else:
                    self.assertEqual(problems, [])


class Closing(unittest.TestCase):
    def test_right_endings(self):
        cases = [
            ("羽柴秀吉 兵2860 明智光秀 兵0 京は羽柴秀吉が落としました", "羽柴"),
            ("羽柴秀吉 兵1200 明智光秀 兵300 京は明智光秀が守りました", "明智"),
            ("明智光秀 兵0、羽柴秀吉 兵2860。京は羽柴秀吉のものとなりました", "羽柴"),
            ("残った兵、羽柴秀吉 2860、明智光秀 0。京は羽柴秀吉が攻め落としました label.", "羽柴"),
            # Less than one troop of 100 left: the castle falls all the same.
            ("残る兵 羽柴秀吉 2860、明智光秀 50。京は羽柴秀吉が奪いました", "羽柴"),
        ]
        for text, owner in cases:
            with self.subTest(text=text):
                self.assertEqual(closing_problems(text, himeji_takes_kyo(owner)), [])

    def test_wrong_endings(self):
        cases = [
            # The map says 明智 held 京.
            ("羽柴秀吉 兵2860 明智光秀 兵0 京は羽柴秀吉が落としました", "明智", "holder"),
            # Taken, but the defender still has troops.
            ("羽柴秀吉 兵2860 明智光秀 兵300 京は羽柴秀吉が落としました", "羽柴", "castle taken"),
            # Taken with no troop left to hold it.
            ("羽柴秀吉 兵90 明智光秀 兵0 京は羽柴秀吉が落としました", "羽柴", "castle taken"),
            # More troops left than the battle began with.
            ("羽柴秀吉 兵3600 明智光秀 兵0 京は羽柴秀吉が落としました", "羽柴", "from 3500"),
            # A count that the window does not show (not in tens).
            ("羽柴秀吉 兵2865 明智光秀 兵0 京は羽柴秀吉が落としました", "羽柴", "from 3500"),
            # No counts.
            ("京は羽柴秀吉が落としました", "羽柴", "troops left on each side"),
            ("残る兵 羽柴秀吉、明智光秀。京は羽柴秀吉が奪いました", "羽柴", "troops left on each side"),
            # The castle not named after the counts.
            ("京 羽柴秀吉 兵2860 明智光秀 兵0 羽柴秀吉が落としました", "羽柴", "holder"),
            # Both sides named with the castle.
            ("羽柴秀吉 兵1200 明智光秀 兵300 京は明智光秀が羽柴秀吉から守りました", "明智", "holder"),
        ]
        for text, owner, problem in cases:
            with self.subTest(text=text):
                problems = closing_problems(text, himeji_takes_kyo(owner))
                self.assertTrue(any(problem in p for p in problems), problems)


class BattleUtterances(unittest.TestCase):
    BOXES = ["羽柴秀吉 が 京 に攻め込みました", "毛利輝元 が 土佐 に攻め込みました"]

    def split(self, said):
        return battle_utterances(himeji_takes_kyo(), [utterance(text, cause) for text, cause in said], self.BOXES)

    def test_opening_and_end_between_the_boxes(self):
        own, main, end = self.split([
            ("return ", KEY),
            ("OK push button.", BOX_BUTTON),  # the box's button, read as the key was pressed
            ("Orvanta frame 1 unfocused dialog.", MAIN),
            ("合戦 dialog. 姫路 羽柴秀吉 兵3500 対 京 明智光秀 兵1400", DIALOG),
            ("羽柴秀吉 兵2860 明智光秀 兵0 京は羽柴秀吉が落としました", LABEL),
            ("Orvanta frame.", MAIN),
            ("alert Orvanta. 毛利輝元 が 土佐 に攻め込みました.", NEXT_BOX),
        ])
        self.assertEqual((own, main, end), ([3, 4], [2, 5], 6))

    def test_every_other_utterance_counts(self):
        own, _, end = self.split([
            ("合戦 dialog. 姫路 羽柴秀吉 兵3500 対 京 明智光秀 兵1400", DIALOG),
            ("攻撃側の兵 3100", LABEL),
            ("羽柴秀吉 兵2860 明智光秀 兵0 京は羽柴秀吉が落としました", LABEL),
            ("パス push button.", ("event", "focus:", "push button", "パス")),
        ])
        self.assertEqual((own, end), ([0, 1, 2], 3))

    def test_ends_at_the_turn_announcement(self):
        own, _, end = self.split([
            ("合戦 dialog.", DIALOG),
            (f"1582年 秋 {CAPTION}", ("event", "object:state-changed:focused", "label", "")),
        ])
        self.assertEqual((own, end), ([0], 1))

    def test_a_battle_not_heard_does_not_take_the_next_one(self):
        own, _, end = self.split([
            ("return ", KEY),
            ("Orvanta frame.", MAIN),
            ("alert Orvanta. 毛利輝元 が 土佐 に攻め込みました.", NEXT_BOX),
            ("合戦 dialog.", DIALOG),
        ])
        self.assertEqual((own, end), ([], 2))


class DebugFile(unittest.TestCase):
    """Utterances as Orca's debug file holds them."""

    def test_pieces_of_one_event_are_one_utterance(self):
        lines = [
            "23:15:37.116564 - OBJECT EVENT: window:activate (0, 0, Orvanta)",
            "                                app.name='Orvanta' name='Orvanta' role='alert'",
            "23:15:37.225993 - SPEECH: Last spoke 0.9233 seconds ago",
            "23:15:37.226038 - SPEECH OUTPUT: 'alert Orvanta.'{'established': False}",
            "23:15:37.226148 - SPEECH OUTPUT: 'あなたは羽柴秀吉となって天下をめざして下さい.'{'established': False}",
            "vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT: 'Return' (36) vvvvv",
            "23:15:37.228631 - SPEECH OUTPUT: 'return ' {'established': False}",
            "^^^^^ PROCESS ATSPI_KEY_PRESSED_EVENT: 'Return' (36) ^^^^^",
            "23:15:38.003042 - OBJECT EVENT: object:state-changed:focused (1, 0, [dialog | 合戦])",
            "                                app.name='Orvanta' name='合戦' role='dialog'",
            "23:15:38.597435 - SPEECH OUTPUT: 'two lines:",
            "                  it's the second'{'established': False}",
        ]
        log = self.log(lines)
        self.assertEqual([(u.cause, u.text) for u in log.utterances], [
            (("event", "window:activate", "alert", "Orvanta"),
             "alert Orvanta. あなたは羽柴秀吉となって天下をめざして下さい."),
            (("key", "Return"), "return "),
            (("event", "object:state-changed:focused", "dialog", "合戦"), "two lines:\nit's the second"),
        ])
        self.assertTrue(log.utterances[1].is_key_echo())

    def test_a_line_still_being_written_waits(self):
        path = os.path.join(self.tmp(), "speech")
        with open(path, "w") as f:
            f.write("23:15:37.226038 - SPEECH OUTPUT: 'half")
        log = SpeechLog(path)
        self.assertEqual(log.read(), 0)
        with open(path, "a") as f:
            f.write(" and whole'{'established': False}\n")
        self.assertEqual(log.read(), 1)
        self.assertEqual(log.utterances[0].text, "half and whole")

    def tmp(self):
        import tempfile
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        return folder.name

    def log(self, lines):
        path = os.path.join(self.tmp(), "speech")
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        log = SpeechLog(path)
        log.read()
        return log


if __name__ == "__main__":
    unittest.main()
