"""The checks of what Orca said during a game played by ear, against what
the accessibility bus showed of the game: the player's turns and the
battles. Utterances are speech_log.Utterance objects, in order."""

import re

from checks import check
from game_texts import COMMAND_NAMES, SEASONS

MAIN_WINDOW = ("frame", "Orvanta")
# A year and a season, with any spacing or punctuation between them.
_YEAR_AND_SEASON = rf"(?P<year>\d+)\s*年[\s、,.。・]*(?P<season>[{SEASONS}])"


class Battle:
    """A battle the player sat through: what the map and the battle window
    showed, and where in the speech it began."""

    def __init__(self, start, attacker_castle, attacker, attacker_troops, defender_castle, defender_troops):
        self.start = start  # the first utterance after the box before it was answered
        self.attacker_castle, self.attacker, self.attacker_troops = attacker_castle, attacker, attacker_troops
        self.defender_castle, self.defender, self.defender_troops = defender_castle, None, defender_troops
        self.window_names = {}
        self.owner_after = None  # the defender's castle's owner on the map afterwards

    def __repr__(self):
        return (f"{self.attacker_castle} {self.attacker} {self.attacker_troops} against "
                f"{self.defender_castle} {self.defender} {self.defender_troops}, owner after: {self.owner_after}")


class Turn:
    """One of the player's turns as the bus showed it, and the first
    utterance that may announce it (the first after the last key)."""

    def __init__(self, start, caption, year, season, season_changed):
        self.start, self.caption, self.year, self.season = start, caption, year, season
        self.season_changed = season_changed
        self.announcement = None  # the index of the utterance that announced it
        self.action_key = None  # the number of utterances when its command was pressed


def year_and_season_before(text, year, season, caption):
    """Whether text says the year (a label such as "1583年") and the season,
    and then the turn caption."""
    position = text.find(caption)
    if position < 0:
        return False
    said = re.search(_YEAR_AND_SEASON, text[:position])
    return bool(said) and said.group("year") + "年" == year and said.group("season") == season


def turn_announcement(turn, utterances):
    """The text that announced the turn, or None."""
    return utterances[turn.announcement].text if turn.announcement is not None else None


def check_turn(turn, utterances, number):
    """A turn of the player's is announced with its caption, and with the
    year and season before it when they changed since the last turn."""
    text = turn_announcement(turn, utterances)
    if not check(text is not None,
                 f"turn {number} ({turn.caption}) is announced with no key pressed"):
        return
    if turn.season_changed:
        check(year_and_season_before(text, turn.year, turn.season, turn.caption),
              f"turn {number} comes in a new season and says {turn.year} {turn.season} before its caption: {text!r}")


def season_change_announced(turns, utterances):
    """Whether some turn in a new season was announced with it."""
    return any(t.season_changed and t.announcement is not None
               and year_and_season_before(utterances[t.announcement].text, t.year, t.season, t.caption)
               for t in turns)


def _said_by_something_else(utterance, box_texts):
    """Whether an utterance is about something other than a battle: a
    message box, a control of the main window, the player's turn, the
    calendar or the end of the game."""
    text = utterance.text
    return (utterance.cause[:2] == ("event", "window:activate") and utterance.cause[2] == "alert"
            or (utterance.cause[0] == "event" and utterance.cause[2] in ("push button", "link"))
            or any(box in text for box in box_texts)
            or "の戦略" in text or "終局" in text
            or any(command in text for command in COMMAND_NAMES)
            or re.search(_YEAR_AND_SEASON, text) is not None)


def battle_utterances(battle, utterances, box_texts):
    """What Orca said of its own for a battle, from its first utterance
    after the key that answered the box before it, until the first utterance
    about something else: (indices of the battle's utterances, indices of
    what was said of the main window, index of that first other one or
    None). Key echoes are left out. Orca may still be reading the box's
    button when the key is pressed; what it says of the box before the
    battle is heard is skipped, up to the next box."""
    own, main_window = [], []
    for index in range(battle.start, len(utterances)):
        utterance = utterances[index]
        if utterance.is_key_echo():
            continue
        if utterance.cause[0] == "event" and utterance.cause[2:] == MAIN_WINDOW:
            main_window.append(index)
        elif _said_by_something_else(utterance, box_texts):
            if own or utterance.cause[2] == "alert":
                return own, main_window, index
        else:
            own.append(index)
    return own, main_window, None


def _troops(strength):
    return rf"兵\s*{strength}(?!\d)"


# Orca's own words around a text (role names, in English) and its
# punctuation; digits are not among them.
_ORCAS_WORDS = re.compile(r"[A-Za-z.,:;!?'\"()\-]+")


def opening_problems(text, battle):
    """What is wrong with text as the opening of the battle: it should say
    the attacker's castle, name and troops, then the defender's (the troops
    as the battle window counts them, 100 a troop), with at most a few
    characters between them, and nothing else besides the window's title
    (合戦) and Orca's own words. An empty list when it is right."""
    parts = [re.escape(battle.attacker_castle), re.escape(battle.attacker), _troops(100 * battle.attacker_troops),
             re.escape(battle.defender_castle), re.escape(battle.defender), _troops(100 * battle.defender_troops)]
    said = _ORCAS_WORDS.sub(" ", text).replace("合戦", " ", 1)
    opening = re.search(".{0,6}?".join(parts), said)
    if not opening:
        return [f"{battle.attacker_castle} {battle.attacker} 兵{100 * battle.attacker_troops} and then "
                f"{battle.defender_castle} {battle.defender} 兵{100 * battle.defender_troops}"]
    besides = (said[:opening.start()] + said[opening.end():]).strip(" \u3000。、")
    return [f"nothing besides, not {besides!r}"] if besides else []


def closing_problems(text, battle):
    """What is wrong with text as the end of the battle: it should say each
    side's troops left after its name ("羽柴秀吉 兵2860" or "羽柴秀吉 2860"),
    and then the defender's castle and who holds it now (and not the other
    side). An empty list when it is right."""
    counts = {}
    for side in (battle.attacker, battle.defender):
        said = re.search(re.escape(side) + r"\s*(?:兵\s*)?(\d+)", text)
        if said:
            counts[side] = (int(said.group(1)), said.end())
    if len(counts) < 2:
        return [f"the troops left on each side after its name ({battle.attacker}, {battle.defender})"]
    problems = []
    for side, before in ((battle.attacker, battle.attacker_troops), (battle.defender, battle.defender_troops)):
        left = counts[side][0]
        if left > 100 * before or left % 10:
            problems.append(f"{side}'s troops left, {left}, as the battle window counts them, from {100 * before}")
    holders = {battle.attacker[:2]: battle.attacker, battle.defender[:2]: battle.defender}
    holder = holders.get(battle.owner_after)
    if holder is None:
        return problems + [f"the map's owner of {battle.defender_castle} afterwards, {battle.owner_after}, "
                           "is one of the two sides"]
    other = battle.defender if holder == battle.attacker else battle.attacker
    said_after_counts = text[max(end for _, end in counts.values()):]
    castle_at = said_after_counts.rfind(battle.defender_castle)
    phrase = said_after_counts[castle_at:] if castle_at >= 0 else ""
    if castle_at < 0 or holder not in phrase or other in phrase:
        problems.append(f"{battle.defender_castle} named after the counts with its holder {holder} (not {other})")
    # The map counts whole troops of 100: a castle falls to a defender left
    # with less than one, and the attacker holds it with one at least.
    if holder == battle.attacker and (counts[battle.defender][0] >= 100 or counts[battle.attacker][0] < 100):
        problems.append(f"the castle taken, yet the troops left are {counts[battle.attacker][0]} "
                        f"against {counts[battle.defender][0]}")
    return problems


def check_battle(battle, utterances, boxes):
    """A battle is heard as it opens and as it ends, and nothing else of it."""
    names = battle.window_names
    if not check(names.get("攻撃側の城") == battle.attacker_castle and names.get("攻撃側") == battle.attacker
                 and names.get("守備側の城") == battle.defender_castle and battle.defender,
                 f"the battle window shows the battle the box announced: {names} for {battle}"):
        return
    own, main_window, end = battle_utterances(battle, utterances, [text for text, _ in boxes])
    said = [utterances[i].text for i in own]
    print(f"battle {battle.attacker_castle} against {battle.defender_castle}: its own utterances {said}; "
          f"of the main window: {[utterances[i].text for i in main_window]}; "
          f"then: {utterances[end].text if end is not None else '(nothing)'}", flush=True)
    check(end is not None, "something other than the battle is said after it (so that it is bounded)")
    if not check(1 <= len(said) <= 2, f"a battle is heard in one or two utterances of its own, not {len(said)}: {said}"):
        return
    problems = opening_problems(said[0], battle)
    check(not problems, f"the battle's first utterance says {'; '.join(problems)}: {said[0]!r}")
    if check(len(said) == 2, f"the end of the battle is heard: {said}"):
        problems = closing_problems(said[1], battle)
        check(not problems, f"the battle's last utterance says {'; '.join(problems)}: {said[1]!r}")
