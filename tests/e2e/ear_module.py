#!/usr/bin/python3
# The one output module of the test's speech-dispatcher (ear.sh), which runs it with its
# configuration file's path and talks to it over stdin and stdout. It plays nothing: each
# utterance is synthesized with espeak-ng's Czech voice at its default rate, as a player with
# that voice would hear it, and lasts as long as that audio; a stop ends it at once, as a
# synthesizer that plays as it goes would, and ends as its words end. It logs to $EAR_LOG the
# start of each utterance, the length of its words and its text, then its end, or the moment it
# was stopped:
#   start ID TIME SECONDS TEXT / end ID TIME / gone ID TIME
import html
import os
import re
import sys
import threading
import time

from ear_audio import audible_seconds

log_path = os.environ["EAR_LOG"]
out_lock = threading.Lock()
log_lock = threading.Lock()


def reply(*lines):
    with out_lock:
        sys.stdout.write("".join(line + "\n" for line in lines))
        sys.stdout.flush()


def log(line):
    with log_lock, open(log_path, "a", encoding="utf-8") as out:
        out.write(line + "\n")


def plain(ssml):
    """The words of the server's SSML, as a synthesizer says them."""
    text = re.sub(r"<[^>]*>", "", ssml)
    return " ".join(html.unescape(text).split())


class Voice:
    """One utterance at a time; a new one or a stop ends the last.

    The server reads the module's events in the order they come: a stopped utterance's "703"
    is written as the stop is taken, before a new one's "701", and an utterance that ends
    writes its "702" only while it is still the one being said; one lock keeps that order
    between the reader of the server's commands and the utterances' threads."""

    def __init__(self):
        self.serial = 0
        self.current = None  # (serial, stop event) of the utterance being said
        self.lock = threading.Lock()

    def speak(self, text):
        with self.lock:
            self._stop()
            self.serial += 1
            stopped = threading.Event()
            self.current = (self.serial, stopped)
            serial = self.serial
            reply("701 BEGIN")
            start = time.time()
        threading.Thread(target=self._say, args=(serial, start, text, stopped), daemon=True).start()

    def stop(self):
        with self.lock:
            self._stop()

    def _stop(self):
        if self.current:
            self.current[1].stopped_at = time.time()
            self.current[1].set()
            self.current = None
            reply("703 STOP")

    def _say(self, serial, start, text, stopped):
        # A synthesizer that plays as it goes is heard at once: the words' length, found by
        # making all of the audio first, counts from the start.
        seconds = audible_seconds(text)
        log("start %d %.6f %.6f %s" % (serial, start, seconds, text))
        if stopped.wait(max(0.0, start + seconds - time.time())):
            log("gone %d %.6f" % (serial, stopped.stopped_at))
            return
        with self.lock:
            if self.current and self.current[0] == serial:
                self.current = None
                log("end %d %.6f" % (serial, time.time()))
                reply("702 END")
                return
        log("gone %d %.6f" % (serial, stopped.stopped_at))


def block():
    """The lines of a block that ends with a line holding a dot alone."""
    lines = []
    for line in sys.stdin:
        line = line.rstrip("\n")
        if line == ".":
            break
        lines.append(line[1:] if line.startswith("..") else line)
    return lines


# The commands that send a block of settings: the reply before the block, and after it.
SETTINGS = {
    "AUDIO": ("207 OK RECEIVING AUDIO SETTINGS", "203 OK AUDIO INITIALIZED"),
    "LOGLEVEL": ("207 OK RECEIVING LOGLEVEL SETTINGS", "203 OK LOGLEVEL SET"),
    "SET": ("203 OK RECEIVING SETTINGS", "203 OK SETTINGS RECEIVED"),
}


def main():
    voice = Voice()
    for line in sys.stdin:
        command = line.strip()
        if command == "INIT":
            reply("299-Everything ok so far.", "299 OK LOADED SUCCESSFULLY")
        elif command in SETTINGS:
            # Settings the voice does not need: taken, and acknowledged.
            receiving, received = SETTINGS[command]
            reply(receiving)
            block()
            reply(received)
        elif command == "DEBUG":
            reply("200 OK DEBUGGING ON")
        elif command == "LIST VOICES":
            reply("200-cs\tcs\tMALE1", "200 OK VOICE LIST SENT")
        elif command in ("SPEAK", "CHAR", "KEY", "SOUND_ICON"):
            reply("202 OK RECEIVING MESSAGE")
            text = plain("\n".join(block())) if command != "SOUND_ICON" else ""
            reply("200 OK SPEAKING")
            voice.speak(text)
        elif command in ("STOP", "PAUSE"):
            voice.stop()
        elif command == "QUIT":
            voice.stop()
            reply("210 OK QUIT")
            return
        else:
            reply("300 ERR UNKNOWN COMMAND")


main()
