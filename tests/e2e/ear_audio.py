# How long espeak-ng's Czech voice, at its default rate, speaks a text: from the start of its
# audio to its last audible sample, as a listener hears it end (the audio trails silence).
import array
import os
import subprocess
import tempfile
import wave

AUDIBLE = 300  # of 32767: quieter samples are the silence around the words


def audible_seconds(text):
    if not text.strip():
        return 0.0
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "speech.wav")
        subprocess.run(["espeak-ng", "-v", "cs", "-w", path, "--", text], check=True, stderr=subprocess.DEVNULL)
        with wave.open(path) as audio:
            if audio.getsampwidth() != 2:
                raise ValueError("espeak-ng wrote %d-byte samples" % audio.getsampwidth())
            samples = array.array("h", audio.readframes(audio.getnframes()))
            rate = audio.getframerate()
    loud = [i for i, sample in enumerate(samples) if abs(sample) > AUDIBLE]
    return (loud[-1] + 1) / rate if loud else 0.0
