# The program's CPU per call answered on the accessibility bus: COUNT calls of GetRole on the
# game's window, then COUNT calls of a method that no object has, each made one after the
# other. The CPU is the sum over the program's threads of the time they ran (schedstat, in
# nanoseconds), read before and after each series, so that the client's own time is not in it.
# With a callgrind output file prefix after COUNT, for a program that runs under callgrind, it
# counts the program's instructions per call instead: Ir of a dump made after the series, less
# that of one made before.
# Usage: guard_calls.py COUNT [CALLGRIND_OUT]
import glob
import os
import subprocess
import sys

from gi.repository import GLib

from game_on_bus import ACCESSIBLE, answered, call, cpu_ns, game, pid_of


def instructions(pid):
    subprocess.run(["callgrind_control", "--dump", str(pid)], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    dumps = sorted(glob.glob(CALLGRIND_OUT + ".*"), key=os.path.getmtime)
    with open(dumps[-1]) as dump:
        return sum(int(line.split()[1]) for line in dump if line.startswith("summary:"))


CALLGRIND_OUT = sys.argv[2] if len(sys.argv) > 2 else None
measure = instructions if CALLGRIND_OUT else cpu_ns


def series(count, name, path, method):
    for _ in range(100):  # the first calls of a kind read what the adaptor serves
        answered(name, path, ACCESSIBLE, method)
    pid = pid_of(name)
    before = measure(pid)
    for _ in range(count):
        answered(name, path, ACCESSIBLE, method)
    if CALLGRIND_OUT:  # each dump counts from the one before
        return measure(pid) / count
    return (measure(pid) - before) / count / 1000


count = int(sys.argv[1])
name, root = game()
window = call(name, root, ACCESSIBLE, "GetChildAtIndex", GLib.Variant("(i)", (0,)))[0][1]
unit = "instructions" if CALLGRIND_OUT else "µs of CPU"
print("%-40s %12s" % ("the program's cost per call (%d calls)" % count, unit))
for label, method in (("GetRole", "GetRole"), ("a method that no object has", "NoSuchMethod")):
    print("%-40s %12.1f" % (label, series(count, name, window, method)))
