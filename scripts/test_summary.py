#!/usr/bin/env python3
"""Summarises one CTest run for the end of ./test: every failing test with the lines that say why.

Reads the JUnit files CTest wrote (--output-junit) for the first run and, when there was one, for
the run of the failed tests straight after it (--rerun-failed). A test that failed both times
failed. A test that failed and then passed is listed as "passed on a second run" with its first
failure's text; it fails the run unless it measures the real clock (a label containing
"realclock"), where a slow moment of a loaded machine is the likely cause, or its first run failed
only because the leak checker crashed as the program ended (no finding, no failed assertion; the
second run made the whole check). Any other test is deterministic, so one failure is a fault to
chase.

Writes the summary to --out (nothing when every test passed the first time) and exits 1 when the
run failed, 0 otherwise.
"""
import argparse
import json
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

# The lines of a test's output that say why it failed, most telling first.
GTEST_FAILURE = re.compile(r"(: Failure$|: error: |^unknown file: )")
GTEST_STATUS = re.compile(r"^\[ {2}[A-Z ]{6,8}\]")
SANITIZER = re.compile(r"(^==\d+==ERROR: |^SUMMARY: |runtime error: |^\s+#[0-3] |^Tracer caught signal |"
                       r"^==\d+==LeakSanitizer has encountered a fatal error)")
# The leak checker itself crashing as the program ends (its tracer stopping the threads, the GL
# driver's among them), with no finding and no failed assertion.
CHECKER_CRASH = re.compile(r"^==\d+==LeakSanitizer has encountered a fatal error", re.M)
FINDING = re.compile(r"(: Failure$|^==\d+==ERROR: |runtime error: )", re.M)
MAX_FAILURES_PER_TEST = 4
MAX_LINES_PER_FAILURE = 14


def read_junit(path):
    """{test name: (status, seconds, output)} of one JUnit file; {} when there is none."""
    if not path:
        return {}
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError):
        return {}
    cases = {}
    for case in root.iter("testcase"):
        status = case.get("status", "run")
        if case.find("skipped") is not None:
            status = "skipped"  # CTest writes a test that skipped itself (GTEST_SKIP) as "notrun"
        elif case.find("failure") is not None and status == "run":
            status = "fail"
        out = case.findtext("system-out") or ""
        try:
            seconds = float(case.get("time", "0"))
        except ValueError:
            seconds = 0.0
        cases[case.get("name", "?")] = (status, seconds, out)
    return cases


def skip_reason(output):
    """What a test that skipped itself said (gtest's line after "Skipped")."""
    lines = output.splitlines()
    for i, line in enumerate(lines):
        if line.endswith(": Skipped"):
            return lines[i + 1].strip() if i + 1 < len(lines) and lines[i + 1].strip() else "(no reason given)"
    return "(no reason given)"


def failed(status):
    return status not in ("run", "disabled", "skipped")


def labels_of(build, listing_file=None):
    """{test name: [labels]} from CTest's own listing of the build's tests (or that listing, saved)."""
    try:
        if listing_file:
            with open(listing_file, encoding="utf-8") as f:
                listing = f.read()
        else:
            listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, capture_output=True, text=True,
                                     check=True).stdout
        tests = json.loads(listing).get("tests", [])
    except (OSError, subprocess.CalledProcessError, ValueError):
        return {}
    labels = {}
    for test in tests:
        for prop in test.get("properties", []):
            if prop.get("name") == "LABELS":
                labels[test.get("name")] = list(prop.get("value") or [])
    return labels


def why(output):
    """The lines of a failed test's output that say why: its assertions' texts, a sanitizer's
    report, or else the output's last lines (a crash, a timeout, a script's own message)."""
    lines = output.splitlines()
    blocks = []
    i = 0
    while i < len(lines) and len(blocks) < MAX_FAILURES_PER_TEST:
        if GTEST_FAILURE.search(lines[i]):
            block = [lines[i]]
            i += 1
            while i < len(lines) and not GTEST_STATUS.match(lines[i]) and not GTEST_FAILURE.search(lines[i]):
                block.append(lines[i])
                i += 1
            while block and not block[-1].strip():
                block.pop()
            if len(block) > MAX_LINES_PER_FAILURE:
                block = block[:MAX_LINES_PER_FAILURE] + ["..."]
            blocks.append(block)
        else:
            i += 1
    report = [line for line in lines if SANITIZER.search(line)][:12]
    if report:
        blocks.append(report)
    if not blocks:
        tail = [line for line in lines if line.strip()][-10:]
        blocks.append(tail or ["(the test printed nothing)"])
    return [line for block in blocks for line in block]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build folder the tests ran in")
    parser.add_argument("--first", required=True, help="JUnit file of the first run")
    parser.add_argument("--second", help="JUnit file of the run of the failed tests")
    parser.add_argument("--status", type=int, default=0, help="CTest's exit status of the first run")
    parser.add_argument("--forgive-label", default="realclock",
                        help="tests whose label contains this may pass on a second run")
    parser.add_argument("--listing", help="CTest's --show-only=json-v1 listing, instead of asking CTest")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    first = read_junit(args.first)
    second = read_junit(args.second)
    labels = labels_of(args.build, args.listing) if any(failed(s) for s, _, _ in first.values()) else {}
    text, run_failed = [], False
    if not first:
        if args.status != 0:
            text.append(f"  CTest failed (exit {args.status}) without running the tests; see its output above")
            run_failed = True
    for name, (status, seconds, output) in first.items():
        if not failed(status):
            continue
        again = second.get(name)
        realclock = any(args.forgive_label in label for label in labels.get(name, []))
        checker_crash = bool(CHECKER_CRASH.search(output)) and not FINDING.search(output)
        forgiven = realclock or checker_crash
        if again is not None and not failed(again[0]):
            if realclock:
                verdict = "passed on a second run, not failing the run (it measures the real clock)"
            elif checker_crash:
                verdict = "passed on a second run, not failing the run (the leak checker crashed, not the test)"
            else:
                verdict = "passed on a second run, still failing the run (a deterministic test failed once)"
            run_failed = run_failed or not forgiven
            text.append(f"  {name}: {verdict}; its first failure ({seconds:.1f} s):")
        else:
            run_failed = True
            note = " and again on a second run" if again is not None else ""
            text.append(f"  {name}: failed{note} ({status}, {seconds:.1f} s):")
        text.extend("      " + line for line in why(output))
    # Listed, not failed: a skip is the test's own verdict, but it checked nothing, and under ./test
    # (which gives the gui tests a display) it is worth a look.
    for name, (status, _, output) in first.items():
        if status == "skipped":
            text.append(f"  {name}: skipped itself, so checked nothing: {skip_reason(output)}")
    if args.status != 0 and first and not any(failed(s) for s, _, _ in first.values()):
        text.append(f"  CTest failed (exit {args.status}) though every test it ran passed; see its output above")
        run_failed = True
    with open(args.out, "w", encoding="utf-8") as out:
        out.write("\n".join(text) + ("\n" if text else ""))
    return 1 if run_failed else 0


if __name__ == "__main__":
    sys.exit(main())
