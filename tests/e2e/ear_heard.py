# What the test's speech-dispatcher said, from the log that its output module (ear_module.py)
# writes: each utterance with its start and end, whether it was said whole or stopped, and the
# words heard.
# For a stopped utterance the words heard are the longest start of its text whose audio, made by
# the same voice, lasts no longer than the utterance ran.
# Usage: ear_heard.py LOG [SINCE]   a line per utterance that started after SINCE (seconds since
#                                   the epoch): start and end in seconds after SINCE, "said" or
#                                   "stopped", and the words heard, tab-separated
#        ear_heard.py quiet LOG SECONDS SINCE   succeeds once every utterance has ended and the
#                                   voice has been silent for SECONDS, and SECONDS after SINCE
import os
import sys
import time

from ear_audio import audible_seconds


def utterances(log):
    """(start, end, stopped, seconds of audio, text) for each utterance, in the order they started;
    end is None while it is still said."""
    started, ended, gone = {}, {}, {}
    with open(log, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            fields = line.rstrip("\n").split(" ", 4)
            if fields[0] == "start" and len(fields) >= 4:
                started[fields[1]] = (float(fields[2]), float(fields[3]), fields[4] if len(fields) > 4 else "")
            elif fields[0] == "end" and len(fields) == 3:
                ended[fields[1]] = float(fields[2])
            elif fields[0] == "gone" and len(fields) == 3:
                gone[fields[1]] = float(fields[2])
    result = []
    for voice, (start, seconds, text) in started.items():
        end = ended.get(voice, gone.get(voice))
        result.append((start, end, voice not in ended and voice in gone, seconds, text))
    return sorted(result)


def heard(text, seconds):
    """The longest start of text, in whole words, said in no more than seconds."""
    words = text.split()
    low, high = 0, len(words)  # words[:low] fits; words[:high + 1] does not
    while low < high:
        middle = (low + high + 1) // 2
        if audible_seconds(" ".join(words[:middle])) <= seconds:
            low = middle
        else:
            high = middle - 1
    return " ".join(words[:low])


def quiet(log, seconds, since):
    said = utterances(log)
    if any(end is None for _, end, _, _, _ in said):
        return False
    return time.time() - max(os.path.getmtime(log), since) >= seconds


def main():
    if sys.argv[1] == "quiet":
        sys.exit(0 if quiet(sys.argv[2], float(sys.argv[3]), float(sys.argv[4])) else 1)
    since = float(sys.argv[2]) if len(sys.argv) > 2 else 0.0
    for start, end, stopped, _, text in utterances(sys.argv[1]):
        if start < since:
            continue
        end = time.time() if end is None else end
        words = heard(text, end - start) if stopped else text
        print("%.2f\t%.2f\t%s\t%s" % (start - since, end - since, "stopped" if stopped else "said", words))


main()
