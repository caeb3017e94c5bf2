"""What Orca said, read from its debug file while Orca writes it.

Orca writes a record for each thing it does, "HH:MM:SS.ffffff - " and a
text, whose further lines are indented by 18 spaces. Three kinds matter here:
- "OBJECT EVENT: type (...)", then a line "app.name='...' name='...'
  role='...'": Orca starts to handle an event of the accessibility bus;
- a line "vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT: 'Return' (36) vvvvv" (not a
  record): Orca starts to handle a key;
- "SPEECH OUTPUT: 'text'" followed by the voice (a Python dict) and, for a
  key's echo, its lock state: Orca says the text.
Orca says what one event makes it say in one or more pieces (it splits at
its pauses); the pieces said for the same event or key are one utterance
here."""

import re
import time

_RECORD_START = re.compile(r"\d\d:\d\d:\d\d\.\d+ - ")
_CONTINUATION = " " * 18
_SPEECH = re.compile(r"SPEECH OUTPUT: '(?P<text>.*)'(?: voice=\w+)?\s*(?:\{.*\})?\s*$", re.DOTALL)
_OBJECT_EVENT = re.compile(r"OBJECT EVENT: (?P<type>\S+).*?\sname='(?P<name>.*?)' role='(?P<role>[^']*)'", re.DOTALL)
_KEY = re.compile(r"vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT: '(?P<key>.*)' \(\d+\) vvvvv$")


class Utterance:
    """What Orca said for one event or key: its pieces, and what made Orca
    say them."""

    def __init__(self, cause):
        self.cause = cause  # ("event", type, role, name), ("key", key name) or ("start",)
        self.pieces = []

    @property
    def text(self):
        return " ".join(self.pieces)

    def is_key_echo(self):
        return self.cause[0] == "key"

    def is_activation_of(self, role, name):
        """Whether it was said for a window of that role and name becoming
        the active window."""
        return self.cause[:2] == ("event", "window:activate") and self.cause[2:] == (role, name)

    def __repr__(self):
        return repr(self.text)


class SpeechLog:
    """The utterances of one debug file, in the order Orca said them. The
    last one may still grow while Orca goes on saying it."""

    def __init__(self, path):
        self.path = path
        self.utterances = []
        self._offset = 0
        self._partial = b""  # a line not yet ended
        self._record = None  # the record whose lines are still coming
        self._cause = ("start",)
        self._cause_spoken = False  # something was said for the current cause

    def read(self):
        """Reads what Orca has written since the last call; returns the
        number of utterances so far."""
        try:
            with open(self.path, "rb") as f:
                f.seek(self._offset)
                data = f.read()
        except FileNotFoundError:
            return len(self.utterances)
        self._offset += len(data)
        lines = (self._partial + data).split(b"\n")
        self._partial = lines.pop()
        for raw in lines:
            self._take_line(raw.decode("utf-8", errors="replace"))
        return len(self.utterances)

    def _take_line(self, line):
        if self._record is not None and line.startswith(_CONTINUATION):
            self._record += "\n" + line[len(_CONTINUATION):]
        else:
            self._record = None
            key = _KEY.match(line)
            if key:
                self._new_cause(("key", key.group("key")))
                return
            start = _RECORD_START.match(line)
            if not start:
                return
            self._record = line[start.end():]
        self._take_record()

    def _take_record(self):
        # A record is taken as soon as it reads whole; records of no interest
        # are dropped at once.
        record = self._record
        if record.startswith("SPEECH OUTPUT: "):
            speech = _SPEECH.match(record)
            if speech:
                if not self._cause_spoken:
                    self.utterances.append(Utterance(self._cause))
                    self._cause_spoken = True
                self.utterances[-1].pieces.append(speech.group("text"))
                self._record = None
        elif record.startswith("OBJECT EVENT: "):
            event = _OBJECT_EVENT.match(record)
            if event:
                self._new_cause(("event", event.group("type"), event.group("role"), event.group("name")))
                self._record = None
        else:
            self._record = None

    def _new_cause(self, cause):
        self._cause = cause
        self._cause_spoken = False

    def wait_for(self, condition, timeout, start=0):
        """Reads until condition(utterance) holds for an utterance from
        index `start` on; returns its index, or None after `timeout`
        seconds."""
        deadline = time.monotonic() + timeout
        while True:
            self.read()
            for index in range(start, len(self.utterances)):
                if condition(self.utterances[index]):
                    return index
            if time.monotonic() > deadline:
                return None
            time.sleep(0.05)

    def transcript(self, first, end=None):
        """Utterances first..end (exclusive), numbered, one a line."""
        self.read()
        end = len(self.utterances) if end is None else end
        return "\n".join(f"  {i:4}: {self.utterances[i].text}" + ("   (key)" if self.utterances[i].is_key_echo() else "")
                         for i in range(first, end))

    def tail(self, count=40):
        """The last utterances, numbered, one a line, for a reader."""
        self.read()
        return self.transcript(max(0, len(self.utterances) - count))
