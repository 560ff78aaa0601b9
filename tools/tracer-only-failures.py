#!/usr/bin/env python3
"""Exit 0 when every test that failed in one ctest run failed only because LeakSanitizer's
tracer crashed while stopping the threads at exit (the sanitizer's own fault: the leak check
never ran), so a second run of those tests decides. Any other failure, a leak report or a
test's own failure exits 1.

Usage: tracer-only-failures.py <ctest output of the run> <Testing/Temporary/LastTest.log>
"""
import re
import sys

TRACER = "LeakSanitizer has encountered a fatal error"
OTHER = ("detected memory leaks", "[  FAILED  ]", "runtime error:", "ERROR: AddressSanitizer")


def main():
    run = open(sys.argv[1], errors="replace").read()
    log = open(sys.argv[2], errors="replace").read()
    failed = re.findall(r"^\s*\d+ - (\S+) \(Failed\)\s*$", run, flags=re.M)
    if not failed or re.search(r"^\s*\d+ - \S+ \((?!Failed\))", run, flags=re.M):
        return 1
    for name in failed:
        section = re.search(r"Testing: " + re.escape(name) + r"\n(.*?)\nTest (?:Failed|Passed)\.",
                            log, flags=re.S)
        if section is None:
            return 1
        text = section.group(1)
        if TRACER not in text or any(mark in text for mark in OTHER):
            return 1
    print("Only LeakSanitizer's tracer failed, in: " + " ".join(failed) + "; running them again.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
