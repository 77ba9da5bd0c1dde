#!/usr/bin/env python3
"""The folder check (scripts/folder_cycles.py --check) on a small checkout of three layers: what it
refuses (folders that include each other, a lower folder naming an upper folder's type) and what it
lets through (names of lower folders, comments, friends, a type both folders have)."""
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "folder_cycles.py")

CMAKE = """outpost_layer(platform)
outpost_layer(core BELOW platform)
outpost_layer(units BELOW core)
outpost_layer(player BELOW units)
"""
BASE = {
    "platform/transform.h": "namespace engine {\nclass Transform {\n};\nclass Storage final {};\n}\n",
    "core/level_data.h": '#include "platform/transform.h"\nnamespace outpost {\nclass LevelData : public Base {};\n}\n',
    "units/enemy_soldier.h": '#include "core/level_data.h"\nnamespace outpost {\nclass EnemySoldier : public X {\n};\n}\n',
    "player/player_controller.h": "namespace outpost {\nstruct PlayerController\n    : public X {};\n}\n",
}


def run(files):
    with tempfile.TemporaryDirectory() as root:
        root = pathlib.Path(root)
        (root / "CMakeLists.txt").write_text(CMAKE)
        for name, text in {**BASE, **files}.items():
            (root / "src" / name).parent.mkdir(parents=True, exist_ok=True)
            (root / "src" / name).write_text(text)
        r = subprocess.run([sys.executable, SCRIPT, "--check", "--root", str(root)], capture_output=True, text=True)
        return r.returncode, r.stdout


class FolderCheck(unittest.TestCase):
    def test_what_it_refuses_and_what_it_lets_through(self):
        cases = [
            ("nothing planted", {}, 0, []),
            ("core names the player's controller", {"core/game_manager.h": "class PlayerController;\n"}, 1,
             ["src/core/game_manager.h:1: declares PlayerController, a type of player/, which is not below it"]),
            ("core names an enemy soldier, inside a namespace, indented",
             {"core/level_data.cpp": "namespace outpost {\n  struct EnemySoldier;\n}\n"}, 1,
             ["src/core/level_data.cpp:2: declares EnemySoldier, a type of units/"]),
            ("the player names a type below it", {"player/x.h": "class EnemySoldier;\nnamespace engine { class Transform; }\n"
                                                  "class Transform;\n"}, 0, []),
            ("a comment, a friend and an enum class", {"core/x.h": "// class PlayerController;\n/* class EnemySoldier;\n*/\n"
                                                       "friend class PlayerController;\nenum class EnemySoldier;\n"}, 0, []),
            ("a name no folder defines", {"core/x.h": "class Nowhere;\n"}, 0, []),
            ("a name the lower folder defines itself too", {"core/x.h": "class PlayerController {};\nclass PlayerController;\n"},
             0, []),
            ("two folders include each other", {"core/y.h": '#include "units/enemy_soldier.h"\n'}, 1, ["core <-> units"]),
        ]
        for name, files, code, lines in cases:
            with self.subTest(name):
                got, out = run(files)
                self.assertEqual(got, code, out)
                for line in lines:
                    self.assertIn(line, out)


if __name__ == "__main__":
    unittest.main()
