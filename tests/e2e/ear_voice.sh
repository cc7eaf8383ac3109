#!/bin/bash
# The voice of the test's speech-dispatcher: its generic output module runs this for each
# utterance. Synthesizes the text with espeak-ng's Czech voice at its default rate, as a player
# with that voice would hear it, waits as long as the audio lasts, and logs to $1 the start, the
# length of the audio and the text, then the end. speech-dispatcher stops an utterance by killing
# this process group: a watcher in a session of its own logs the moment this process is gone.
# Usage: ear_voice.sh LOG TEXT
log=$1 text=${2//$'\n'/ }
wav="$(dirname "$log")/voice-$$.wav"
espeak-ng -v cs -w "$wav" -- "$text" 2>/dev/null
seconds=$(soxi -D "$wav" 2>/dev/null || echo 0)
rm -f "$wav"
printf 'start %s %s %s %s\n' "$$" "$(date +%s.%N)" "$seconds" "$text" >>"$log"
setsid bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 0.02; done; printf "gone %s %s\n" "$1" "$(date +%s.%N)" >>"$2"' \
    _ "$$" "$log" </dev/null >/dev/null 2>&1 &
sleep "$seconds"
printf 'end %s %s\n' "$$" "$(date +%s.%N)" >>"$log"
