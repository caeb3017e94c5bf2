#!/usr/bin/python3
"""Runs Debian's Orca as a listener for a test: Orca works as it does for a
player, but what it says goes to a file only, one "SPEECH OUTPUT" record
an utterance, among Orca's other debug lines.

Three changes to Orca as installed, all made here before Orca's own
start-up runs:
- Orca's speech goes to the silent speech server below instead of to
  speech-dispatcher. Orca's own switch (-d speech) is not enough: with speech
  off, Orca drops the messages it presents itself (those it does not read
  from a control) before they are written down. With speech on and a server
  that makes no sound, every utterance takes the path it takes for a player
  and is written down, and no audio device or speech-dispatcher is needed.
- The debug file is written line by line (Orca's own --debug-file is block
  buffered), so that a reader sees each utterance as soon as it is said,
  also when Orca then falls silent.
- Orca refuses to start when any other process of the same user is named
  "orca", on any display (another test, or a player's screen reader on the
  same machine). This Orca is alone on a private display and bus, so that
  check is skipped; and this process keeps its Python name, so that it does
  not stop another Orca from starting either.

Usage: silent_orca.py SPEECH_FILE [ORCA OPTIONS...]"""

import importlib.machinery
import importlib.util
import os
import sys

ORCA_PROGRAM = "/usr/bin/orca"

try:
    from orca import debug, speechserver
except ImportError:  # Orca is not installed; main() says so
    speechserver = None

if speechserver is not None:
    class SpeechServer(speechserver.SpeechServer):
        """A speech server that makes no sound. Orca writes each utterance
        to its debug file before it hands it to the server."""

        _server = None

        @staticmethod
        def getFactoryName():
            return "silent"

        @staticmethod
        def getSpeechServers():
            return [SpeechServer.getSpeechServer()]

        @staticmethod
        def getSpeechServer(info=None):
            if SpeechServer._server is None:
                SpeechServer._server = SpeechServer()
            return SpeechServer._server

        @staticmethod
        def shutdownActiveServers():
            pass

        def getInfo(self):
            return ["silent", "silent"]

        def getVoiceFamilies(self):
            return []


def main():
    if speechserver is None:
        print(f"Orca is not installed ({ORCA_PROGRAM})", file=sys.stderr)
        return 1
    if len(sys.argv) < 2:
        print(__doc__.splitlines()[-1], file=sys.stderr)
        return 2
    speech_file, orca_options = sys.argv[1], sys.argv[2:]

    loader = importlib.machinery.SourceFileLoader("orca_program", ORCA_PROGRAM)
    program = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(program)

    # Orca's start-up reads the factory when it sets up its settings; it
    # imports this module by its name, as the script's folder is on the path.
    program.settings.speechServerFactory = os.path.splitext(os.path.basename(__file__))[0]
    program.settings.speechFactoryModules = [program.settings.speechServerFactory]
    # Utterances are written at the information level.
    debug.debugLevel = debug.LEVEL_INFO
    debug.debugFile = open(speech_file, "w", buffering=1, encoding="utf-8")
    program.otherOrcas = lambda: []
    program.setProcessName = lambda name: False
    sys.argv = [ORCA_PROGRAM] + orca_options
    return program.main()


if __name__ == "__main__":
    sys.exit(main())
