#!/usr/bin/env python3
"""Prints, for each test that failed in a ctest log, the first lines of its
failures: a short digest for the end of test.sh's output, where a reader of
only its last lines (CI's summary) still sees why the tests failed. The whole
output stays in the log above."""
import re
import sys

LINES_A_FAILURE = 6   # a failure's message: its first lines tell what failed
FAILURES_A_TEST = 4
WIDTH = 220
TOTAL = 4000          # characters of the digest in all

result = re.compile(r"^\s*\d+/\d+ Test\s+#\d+: (\S+) \.*\**\s*(Passed|Failed|\*\*\*\w+|Not Run|Exception)")
start = re.compile(r"^\s+Start\s+\d+: ")
failure = re.compile(r": Failure$|^\[  FAILED  \]|ERROR: AddressSanitizer|runtime error:|^.*Sanitizer:")


def blocks(lines):
    """Each failed test's name and the lines ctest printed after its result."""
    name, body = None, []
    for line in lines:
        m = result.match(line)
        if m or start.match(line) or line.startswith("The following tests"):
            if name:
                yield name, body
            name, body = None, []
            if m and m.group(2) != "Passed":
                name = m.group(1)
            continue
        if name:
            body.append(line)
    if name:
        yield name, body


def digest(body):
    out, seen = [], 0
    i = 0
    while i < len(body) and seen < FAILURES_A_TEST:
        if failure.search(body[i]) and not body[i].startswith("[  FAILED  ]"):
            seen += 1
            out.extend(body[i:i + LINES_A_FAILURE])
            i += LINES_A_FAILURE
        else:
            i += 1
    if not out:  # a crash or a time-out: its last lines
        out = body[-LINES_A_FAILURE:]
    return [line[:WIDTH] for line in out]


def failed(lines):
    """The names ctest lists under "The following tests FAILED:" (not the
    disabled ones it did not run)."""
    names, listing = set(), False
    for line in lines:
        if line.startswith("The following tests FAILED:"):
            listing = True
        elif listing:
            m = re.match(r"^\s+\d+ - (\S+) \(", line)
            if not m:
                break
            names.add(m.group(1))
    return names


def main():
    try:
        with open(sys.argv[1], errors="replace") as log:
            lines = log.read().splitlines()
    except OSError as error:
        print(f"No digest of the failed tests: {error}")
        return
    names = failed(lines)
    text = ""
    for name, body in blocks(lines):
        if name in names:
            text += "--- " + name + "\n" + "\n".join(digest(body)) + "\n"
    if text:
        # A second log (the optimised build's) names itself.
        which = f" of {sys.argv[2]}" if len(sys.argv) > 2 else ""
        print(f"What the failed tests{which} said first (their whole output is above):")
        print(text[:TOTAL], end="" if text.endswith("\n") else "\n")


if __name__ == "__main__":
    main()
