#!/usr/bin/env python3
"""./test's summary of a CTest run (scripts/test_summary.py), on small JUnit files as CTest writes
them: what it says of each failing test, and whether the run fails."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "test_summary.py")

GTEST_FAILURE = """[ RUN      ] Models.EveryKindIsDrawnWhereItStands
tests/gui/models_test.cpp:97: Failure
Expected: (lit) >= (40), actual: 12 vs 40
the barracks at (3, 0, 8)
[  FAILED  ] Models.EveryKindIsDrawnWhereItStands (812 ms)
"""
SANITIZER_REPORT = """[ RUN      ] World.Restores
=================================================================
==4242==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010
    #0 0x55d1 in engine::World::~World() src/platform/world.cpp:40
    #1 0x55d2 in main tests/platform/world_test.cpp:12
SUMMARY: AddressSanitizer: heap-use-after-free src/platform/world.cpp:40 in engine::World::~World()
"""
CHECKER_CRASH = """[ RUN      ] RenderedField.KeepsItsPicture
[       OK ] RenderedField.KeepsItsPicture (294 ms)
[  PASSED  ] 1 test.
Tracer caught signal 11: addr=0x1250 pc=0x7fbdf2ce80f0 sp=0x7fbdc276ad10
==4680==LeakSanitizer has encountered a fatal error.
==4680==HINT: For debugging, try setting environment variable LSAN_OPTIONS=verbosity=1:log_threads=1
"""
PACING_FAILURE = """tests/gui/window_loop_test.cpp:60: Failure
Expected: (fps) >= (55), actual: 41.2 vs 55
"""


def junit(cases):
    """A JUnit file as CTest writes it: cases are (name, status, output); "skip" is a test that
    skipped itself, which CTest writes as not run with a <skipped> element."""
    body = "".join(
        f'<testcase name="{name}" classname="{name}" time="1.5" status="{"notrun" if status == "skip" else status}">'
        + ('<failure message=""/>' if status == "fail" else "")
        + ('<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>' if status == "skip" else "")
        + f"<system-out><![CDATA[{out}]]></system-out></testcase>\n" for name, status, out in cases)
    return f'<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="x" tests="{len(cases)}">\n{body}</testsuite>\n'


LISTING = {"tests": [
    {"name": "WindowLoop.KeepsSixtyFrames", "properties": [{"name": "LABELS", "value": ["gui-realclock"]}]},
    {"name": "Models.EveryKindIsDrawnWhereItStands", "properties": [{"name": "LABELS", "value": ["gui"]}]},
    {"name": "World.Restores", "properties": [{"name": "LABELS", "value": ["platform"]}]},
]}

# name, first run, second run (None: there was none), CTest's status, run fails, texts the summary holds,
# texts it must not hold
CASES = [
    ("every test passed", [("World.Restores", "run", "")], None, 0, False, [], ["World.Restores"]),
    ("a test that skipped itself passes", [("World.Restores", "run", ""), ("RenderedField.NeedsAGpu", "skip",
                                                                            "render_test.cpp:51: Skipped\nno display\n")],
     None, 0, False, ["RenderedField.NeedsAGpu: skipped itself, so checked nothing: no display"], []),
    ("a test CTest could not run fails the run", [("World.Restores", "notrun", "Could not find executable\n")],
     None, 8, True, ["World.Restores: failed", "Could not find executable"], []),
    ("a test that fails twice fails the run with its assertion",
     [("World.Restores", "run", ""), ("Models.EveryKindIsDrawnWhereItStands", "fail", GTEST_FAILURE)],
     [("Models.EveryKindIsDrawnWhereItStands", "fail", GTEST_FAILURE)], 8, True,
     ["Models.EveryKindIsDrawnWhereItStands: failed and again on a second run", "models_test.cpp:97: Failure",
      "actual: 12 vs 40", "the barracks at (3, 0, 8)"], ["World.Restores", "[  FAILED  ]"]),
    ("a deterministic test that passes on a second run still fails the run, its first failure kept",
     [("Models.EveryKindIsDrawnWhereItStands", "fail", GTEST_FAILURE)],
     [("Models.EveryKindIsDrawnWhereItStands", "run", "")], 8, True,
     ["passed on a second run, still failing the run", "actual: 12 vs 40"], []),
    ("a real-clock test that passes on a second run is listed and forgiven",
     [("WindowLoop.KeepsSixtyFrames", "fail", PACING_FAILURE)],
     [("WindowLoop.KeepsSixtyFrames", "run", "")], 8, False,
     ["WindowLoop.KeepsSixtyFrames: passed on a second run, not failing the run", "actual: 41.2 vs 55"], []),
    ("a leak checker's crash at the end of a passing test, then a clean second run, is listed and forgiven",
     [("World.Restores", "fail", CHECKER_CRASH)], [("World.Restores", "run", "")], 8, False,
     ["the leak checker crashed, not the test", "Tracer caught signal 11"], ["[  PASSED  ]"]),
    ("a leak checker's crash twice fails the run",
     [("World.Restores", "fail", CHECKER_CRASH)], [("World.Restores", "fail", CHECKER_CRASH)], 8, True,
     ["failed and again on a second run", "LeakSanitizer has encountered a fatal error"], []),
    ("a leak checker's crash after a failed assertion is no excuse",
     [("World.Restores", "fail", GTEST_FAILURE + CHECKER_CRASH)], [("World.Restores", "run", "")], 8, True,
     ["still failing the run", "actual: 12 vs 40"], []),
    ("a sanitizer's report is the reason",
     [("World.Restores", "fail", SANITIZER_REPORT)], [("World.Restores", "fail", SANITIZER_REPORT)], 8, True,
     ["ERROR: AddressSanitizer: heap-use-after-free", "#0 0x55d1 in engine::World::~World()",
      "SUMMARY: AddressSanitizer"], []),
    ("a crash with no assertion shows the output's last lines",
     [("World.Restores", "fail", "[ RUN      ] World.Restores\nSegmentation fault\n")], None, 8, True,
     ["World.Restores: failed (fail", "Segmentation fault"], []),
    ("CTest failing without running a test fails the run", None, None, 1, True, ["without running the tests"], []),
]


class Summary(unittest.TestCase):
    def test_cases(self):
        for name, first, second, status, fails, present, absent in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                paths = {}
                for key, cases in (("first", first), ("second", second)):
                    if cases is not None:
                        paths[key] = os.path.join(tmp, key + ".xml")
                        with open(paths[key], "w", encoding="utf-8") as f:
                            f.write(junit(cases))
                listing = os.path.join(tmp, "listing.json")
                with open(listing, "w", encoding="utf-8") as f:
                    json.dump(LISTING, f)
                out = os.path.join(tmp, "why.txt")
                args = [sys.executable, SCRIPT, "--build", tmp, "--first",
                        paths.get("first", os.path.join(tmp, "missing.xml")), "--status", str(status),
                        "--listing", listing, "--out", out]
                if "second" in paths:
                    args += ["--second", paths["second"]]
                result = subprocess.run(args, capture_output=True, text=True)
                with open(out, encoding="utf-8") as f:
                    text = f.read()
                self.assertEqual(result.returncode, 1 if fails else 0, text + result.stderr)
                for part in present:
                    self.assertIn(part, text)
                for part in absent:
                    self.assertNotIn(part, text)


if __name__ == "__main__":
    unittest.main()
