#!/usr/bin/env python3
"""Lists the tests that ctest ran and counted as skipped, from its JUnit reports, with the
reason each gave (the last line of its output that starts with "SKIP", else its last line).
ctest counts a skip as passed; with --fail, any skip fails the run.

Usage: scripts/skipped-tests.py [--fail] REPORT.xml...
"""
import sys
import xml.etree.ElementTree as ElementTree


def reason(case):
    lines = [line.strip() for line in (case.findtext("system-out") or "").splitlines() if line.strip()]
    said = [line for line in lines if line.startswith("SKIP")]
    return (said or lines or ["(it said nothing)"])[-1]


def main(arguments):
    fail = "--fail" in arguments
    reports = [argument for argument in arguments if argument != "--fail"]
    if not reports:
        sys.exit(__doc__)
    skipped = []
    for report in reports:
        try:
            cases = ElementTree.parse(report).getroot().iter("testcase")
        except (OSError, ElementTree.ParseError) as error:
            sys.exit(f"skipped-tests: cannot read ctest's report {report}: {error}")
        skipped += [(report, case.get("name"), reason(case)) for case in cases if case.find("skipped") is not None]
    if not skipped:
        print(f"No test was skipped ({', '.join(reports)}).")
        return 0
    print(f"{len(skipped)} skipped test(s), which ctest counts as passed:")
    for report, name, why in skipped:
        print(f"  {name} ({report}): {why}")
    if fail:
        print("A skipped test is not a passed one: failing (FAIL_ON_SKIP=1).")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
